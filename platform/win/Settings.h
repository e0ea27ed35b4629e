// The program's two stored settings. Kept in an INI file (organisation and application "QM764",
// so ~/.config/QM764/QM764.conf) instead of a machine-wide registry key.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace qm764::win {

class SettingsStore {
public:
    // An empty path means the user's own settings file; tests pass a file of their own.
    explicit SettingsStore(const QString& iniFile = {});
    ~SettingsStore();

    // Empty when the value is missing or is not a number.
    std::optional<double> readDouble(const QString& name) const;
    // False when the store cannot be written (the caller decides whether that matters).
    bool writeDouble(const QString& name, double value);

    QString fileName() const;

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace qm764::win
