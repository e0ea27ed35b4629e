// The "discard float error" option. With it on, all floating-point exceptions are masked so that
// a bad sample yields inf or NaN instead of a trap; switching it off only clears the pending flags
// and leaves the masks as they are until the program ends.
#pragma once

namespace qm764::win {

class FloatErrorPolicy {
public:
    // On: mask every exception and clear the flags. Off: clear the flags only.
    void setDiscard(bool on);
    bool discard() const { return discard_; }

    // A graph window masks again when it is shown while the option is on.
    void reapply();

    // True once this policy has masked the exceptions (they stay masked afterwards).
    bool masked() const { return masked_; }

    // Division by zero, invalid operation or overflow raised since the flags were last cleared.
    static bool errorRaised();
    static void clearFlags();

private:
    void maskAll();

    bool discard_ = false;
    bool masked_ = false;
};

}  // namespace qm764::win
