// Little-endian writers and a bounds-checked reader for the chart state block.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>

namespace qm764::chart {

class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out) : out_(out) {}
    void u8(std::uint8_t v) { out_.append(char(v)); }
    void u16(std::uint16_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void i32(std::int32_t v) { put(std::uint32_t(v), 4); }
    void f32(float v) { put(std::bit_cast<std::uint32_t>(v), 4); }
    void f64(double v) { put(std::bit_cast<std::uint64_t>(v), 8); }
    void boolean(bool v) { u8(v ? 1 : 0); }
    void bytes(const char* p, qsizetype n) { out_.append(p, n); }
    void string(const QString& s) {
        const QByteArray u = s.toUtf8();
        u32(std::uint32_t(u.size()));
        out_.append(u);
    }

private:
    void put(std::uint64_t v, int n) {
        char b[8];
        for (int i = 0; i < n; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
        out_.append(b, n);
    }
    QByteArray& out_;
};

// Every read checks the bytes left first; after a failed read ok() stays false and reads yield zero.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView in) : in_(in) {}
    bool ok() const { return ok_; }
    qsizetype left() const { return in_.size() - pos_; }
    bool atEnd() const { return pos_ == in_.size(); }
    bool need(qsizetype n) {
        if (!ok_ || n < 0 || n > left()) ok_ = false;
        return ok_;
    }
    std::uint8_t u8() { return std::uint8_t(get(1)); }
    std::uint16_t u16() { return std::uint16_t(get(2)); }
    std::uint32_t u32() { return std::uint32_t(get(4)); }
    std::int32_t i32() { return std::int32_t(std::uint32_t(get(4))); }
    float f32() { return std::bit_cast<float>(std::uint32_t(get(4))); }
    double f64() { return std::bit_cast<double>(get(8)); }
    bool boolean() {
        const std::uint8_t v = u8();
        if (v > 1) ok_ = false;
        return v == 1;
    }
    // A text of at most maxChars UTF-16 units. UTF-8 spends at most three bytes on one unit, so a
    // longer byte count is refused before anything is decoded.
    QString string(qsizetype maxChars) {
        const std::uint32_t n = u32();
        if (!ok_ || std::uint64_t(n) > 3 * std::uint64_t(maxChars)) ok_ = false;
        if (!need(qsizetype(n))) return {};
        const QByteArrayView u = in_.sliced(pos_, qsizetype(n));
        pos_ += qsizetype(n);
        QString s = QString::fromUtf8(u);
        if (s.size() > maxChars) ok_ = false;
        return ok_ ? s : QString();
    }
    QByteArrayView take(qsizetype n) {
        if (!need(n)) return {};
        const QByteArrayView v = in_.sliced(pos_, n);
        pos_ += n;
        return v;
    }
    void fail() { ok_ = false; }

private:
    std::uint64_t get(int n) {
        if (!need(n)) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint64_t(std::uint8_t(in_[pos_ + i])) << (8 * i);
        pos_ += n;
        return v;
    }
    QByteArrayView in_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

}  // namespace qm764::chart
