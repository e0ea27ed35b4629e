// Little-endian writers and a bounds-checked reader for the chart state block.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>

namespace pe {

class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out) : m_out(out) {}
    void u8(std::uint8_t v) { m_out.append(char(v)); }
    void u16(std::uint16_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void i32(std::int32_t v) { put(std::uint32_t(v), 4); }
    void f32(float v) { put(std::bit_cast<std::uint32_t>(v), 4); }
    void f64(double v) { put(std::bit_cast<std::uint64_t>(v), 8); }
    void boolean(bool v) { u8(v ? 1 : 0); }
    void bytes(const char* p, qsizetype n) { m_out.append(p, n); }
    void string(const QString& s) {
        const QByteArray u = s.toUtf8();
        u32(std::uint32_t(u.size()));
        m_out.append(u);
    }

private:
    void put(std::uint64_t v, int n) {
        char b[8];
        for (int i = 0; i < n; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
        m_out.append(b, n);
    }
    QByteArray& m_out;
};

// Every read checks the bytes left first; after a failed read ok() stays false and reads yield zero.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView in) : m_in(in) {}
    bool ok() const { return m_ok; }
    qsizetype left() const { return m_in.size() - m_pos; }
    bool atEnd() const { return m_pos == m_in.size(); }
    bool need(qsizetype n) {
        if (!m_ok || n < 0 || n > left()) m_ok = false;
        return m_ok;
    }
    std::uint8_t u8() { return std::uint8_t(get(1)); }
    std::uint16_t u16() { return std::uint16_t(get(2)); }
    std::uint32_t u32() { return std::uint32_t(get(4)); }
    std::int32_t i32() { return std::int32_t(std::uint32_t(get(4))); }
    float f32() { return std::bit_cast<float>(std::uint32_t(get(4))); }
    double f64() { return std::bit_cast<double>(get(8)); }
    bool boolean() {
        const std::uint8_t v = u8();
        if (v > 1) m_ok = false;
        return v == 1;
    }
    QString string() {
        const std::uint32_t n = u32();
        if (!need(qsizetype(n))) return {};
        const QByteArrayView u = m_in.sliced(m_pos, qsizetype(n));
        m_pos += qsizetype(n);
        return QString::fromUtf8(u);
    }
    QByteArrayView take(qsizetype n) {
        if (!need(n)) return {};
        const QByteArrayView v = m_in.sliced(m_pos, n);
        m_pos += n;
        return v;
    }
    void fail() { m_ok = false; }

private:
    std::uint64_t get(int n) {
        if (!need(n)) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint64_t(std::uint8_t(m_in[m_pos + i])) << (8 * i);
        m_pos += n;
        return v;
    }
    QByteArrayView m_in;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

}  // namespace pe
