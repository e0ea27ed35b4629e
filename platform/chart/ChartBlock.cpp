/*
 * Encodes a ChartState into the versioned block and decodes it back, refusing any block that
 * breaks the layout. The writer puts the magic, version and reserved word, then five tagged
 * sections, each with a u32 length patched in by endSection once its payload is written. Settings
 * are written and read by the same visitSettings walk, so one list serves both directions. The
 * reader takes each section through section(), decodes the payload with a ByteReader of its own
 * that must end exactly at the payload's end, and fails the whole block on any refused value or
 * trailing byte.
 */
#include "platform/chart/ChartBlock.h"

#include <cmath>
#include <cstring>

#include "platform/chart/ByteIo.h"

namespace qm764::chart {
namespace {

constexpr char kMagic[4] = {'Q', 'M', 'C', 'S'};
constexpr char kSett[4] = {'S', 'E', 'T', 'T'};
constexpr char kSubs[4] = {'S', 'U', 'B', 'S'};
constexpr char kData[4] = {'D', 'A', 'T', 'A'};
constexpr char kVlin[4] = {'V', 'L', 'I', 'N'};
constexpr char kGann[4] = {'G', 'A', 'N', 'N'};

// One list of the settings, walked in the same order by the writer and the reader.
template <class V>
void visitSettings(ChartSettings& s, V& v) {
    // This order is the byte order of the SETT payload; moving, adding or removing a line makes
    // blocks written before misread or refused unless kBlockVersion changes too.
    v.b(s.prepareImages);
    v.b(s.subsetByPoint);
    v.b(s.usingXDataII);
    v.d(s.nullDataValueY);
    v.i(s.manualScaleControlX, sgNoManualScale, sgManualMinAndMax);
    v.i(s.manualScaleControlY, sgNoManualScale, sgManualMinAndMax);
    v.d(s.manualMinX);
    v.d(s.manualMaxX);
    v.d(s.manualMinY);
    v.d(s.manualMaxY);
    v.i(s.dateTimeMode, sgNoDateTimeMode, sgVBDateTime);
    v.b(s.dateTimeShowSeconds);
    v.b(s.dateTimeMilliSeconds);
    v.s(s.mainTitle);
    v.s(s.subTitle);
    v.s(s.xAxisLabel);
    v.s(s.yAxisLabel);
    v.c(s.deskColor);
    v.c(s.graphBackColor);
    v.c(s.textColor);
    v.c(s.xAxisColor);
    v.c(s.yAxisColor);
    v.c(s.gridColor);
    v.c(s.annotationColor);
    v.i(s.gridStyle, sgThin, sgNoGrid);
    v.i(s.viewingStyle, sgColor, sgMonochrome);
    v.b(s.showLegend);
    v.s(s.fontFamily);
    v.i(s.fontSizePercent, 10, 1000);
    // The reader accepts only 0 here.
    v.i(s.workingAxis, 0, 0);
    v.b(s.allowPopup);
    v.b(s.noHelp);
    v.i(s.allowZooming, sgNoZooming, sgHorzPlusVertZooming);
    v.b(s.scrollingHorzZoom);
    v.b(s.scrollingVertZoom);
    v.i(s.allowDataLabels, sgNoDataLabels, sgDataLabels);
    v.i(s.arrowCursor, -1, 100);
    v.b(s.allowCustomization);
    v.b(s.allowPage1);
    v.b(s.allowPage2);
    v.b(s.allowSubsetsPage);
    v.b(s.allowFontPage);
    v.b(s.showVertLineAnnotations);
    v.b(s.allowVertLineAnnotHotSpots);
    v.i(s.lineAnnotationTextSize, 10, 1000);
    v.b(s.showGraphAnnotations);
    v.b(s.allowGraphAnnotHotSpots);
    v.i(s.graphAnnotationTextSize, 10, 1000);
    v.b(s.allowDataHotSpots);
}

// Writes every field as it stands; the bounds passed to i are used only by the reader.
struct SettingsWriter {
    ByteWriter& w;
    void b(bool& v) { w.boolean(v); }
    void i(int& v, int, int) { w.i32(v); }
    void d(double& v) { w.f64(v); }
    void c(std::uint32_t& v) { w.u32(v); }
    void s(QString& v) { w.string(v); }
};

// Fails the reader on an int outside [lo, hi] or a non-finite double; a failed read keeps ok()
// false, so the caller checks once after the whole walk. Colours take any u32.
struct SettingsReader {
    ByteReader& r;
    void b(bool& v) { v = r.boolean(); }
    void i(int& v, int lo, int hi) {
        v = r.i32();
        if (v < lo || v > hi) r.fail();
    }
    void d(double& v) {
        v = r.f64();
        if (!std::isfinite(v)) r.fail();
    }
    void c(std::uint32_t& v) { v = r.u32(); }
    void s(QString& v) { v = r.string(kMaxTextLength); }
};

// Writes the tag and a zero length placeholder and records where the length sits; endSection must
// run before the next beginSection, because the caller reuses one position variable.
void beginSection(QByteArray& out, const char tag[4], qsizetype& lengthAt) {
    out.append(tag, 4);
    lengthAt = out.size();
    out.append(4, '\0');
}

void endSection(QByteArray& out, qsizetype lengthAt) {
    // The length counts only the payload after the 4-byte length field: with the length at offset
    // 12 and the output now 28 bytes long, 28 - 12 - 4 = 12.
    const auto n = std::uint32_t(out.size() - lengthAt - 4);
    for (int i = 0; i < 4; ++i) out[lengthAt + i] = char((n >> (8 * i)) & 0xFF);
}

template <class T>
void writeArray(ByteWriter& w, const std::vector<T>& a) {
    // On a little-endian host the vector's memory already has the block's byte order and is copied
    // whole; otherwise each value goes through the writer's byte-by-byte put. x holds doubles (8
    // bytes), y floats (4).
    if constexpr (std::endian::native == std::endian::little) {
        w.bytes(reinterpret_cast<const char*>(a.data()), qsizetype(a.size() * sizeof(T)));
    } else {
        for (T v : a) {
            if constexpr (sizeof(T) == 8)
                w.f64(v);
            else
                w.f32(v);
        }
    }
}

template <class T>
void readArray(QByteArrayView bytes, std::vector<T>& a) {
    // The count is the byte count divided by sizeof(T), any remainder dropped; decodeData has
    // already made both views exact multiples.
    a.resize(std::size_t(bytes.size()) / sizeof(T));
    if constexpr (std::endian::native == std::endian::little) {
        if (!a.empty()) std::memcpy(a.data(), bytes.data(), a.size() * sizeof(T));
    } else {
        ByteReader r(bytes);
        for (T& v : a) {
            if constexpr (sizeof(T) == 8)
                v = r.f64();
            else
                v = r.f32();
        }
    }
}

// Reads the next section header and hands back its payload when the tag is the expected one.
std::optional<QByteArrayView> section(ByteReader& r, const char tag[4]) {
    // Tag and length are both read before the tag is compared, so a short input fails through
    // r.ok() first; a length beyond the bytes left fails take rather than cutting the payload
    // short.
    const QByteArrayView t = r.take(4);
    const std::uint32_t n = r.u32();
    if (!r.ok() || std::memcmp(t.data(), tag, 4) != 0) return std::nullopt;
    const QByteArrayView payload = r.take(qsizetype(n));
    if (!r.ok()) return std::nullopt;
    return payload;
}

bool readCount(ByteReader& r, std::uint32_t& n, std::uint32_t max, qsizetype minBytesEach) {
    n = r.u32();
    return r.ok() && n <= max && qsizetype(n) * minBytesEach <= r.left();
}

bool decodeSubsets(QByteArrayView p, std::vector<SubsetStyle>& out) {
    ByteReader r(p);
    std::uint32_t n = 0;
    if (!readCount(r, n, kMaxSubsets, 12)) return false;
    out.resize(n);
    for (SubsetStyle& s : out) {
        s.label = r.string(kMaxLabelLength);
        s.color = r.u32();
        s.lineType = r.i32();
        if (s.lineType < 0 || s.lineType > kLastLineType) r.fail();
        if (!r.ok()) return false;
    }
    // Bytes left over after the last entry refuse the section.
    return r.atEnd();
}

bool decodeData(QByteArrayView p, ChartData& d) {
    ByteReader r(p);
    const std::uint32_t subsets = r.u32(), points = r.u32();
    // A point count without subsets would hold no bytes here yet cost memory the moment a subset is added.
    if (!r.ok() || subsets > std::uint32_t(kMaxSubsets) || points > std::uint32_t(kMaxValues) ||
        (subsets == 0 && points != 0))
        return false;
    // The product is taken in 64 bits; each value is 8 bytes of x and 4 of y, so 2 subsets of 3
    // points give 6 values, 48 bytes of x then 24 of y, 72 in all, and the payload after the
    // counts must be exactly that.
    const std::uint64_t values = std::uint64_t(subsets) * points;
    if (values > std::uint64_t(kMaxValues) || std::uint64_t(r.left()) != values * 12) return false;
    const QByteArrayView xs = r.take(qsizetype(values * 8));
    const QByteArrayView ys = r.take(qsizetype(values * 4));
    if (!r.ok() || !r.atEnd()) return false;
    // The output is written only after every check has passed.
    d.subsets = int(subsets);
    d.points = int(points);
    readArray(xs, d.x);
    readArray(ys, d.y);
    return true;
}

bool decodeVertLines(QByteArrayView p, std::vector<VertLineAnnotation>& out) {
    ByteReader r(p);
    std::uint32_t n = 0;
    if (!readCount(r, n, kMaxVertLines, 20)) return false;
    out.resize(n);
    for (VertLineAnnotation& v : out) {
        v.x = r.f64();
        v.text = r.string(kMaxLabelLength);
        v.type = r.i32();
        v.color = r.u32();
        if (v.type < 0 || v.type > kLastLineType) r.fail();
        if (!r.ok()) return false;
    }
    return r.atEnd();
}

bool decodeGraphAnnotations(QByteArrayView p, std::vector<GraphAnnotation>& out) {
    ByteReader r(p);
    std::uint32_t n = 0;
    if (!readCount(r, n, kMaxGraphAnnotations, 28)) return false;
    out.resize(n);
    for (GraphAnnotation& a : out) {
        a.x = r.f64();
        a.y = r.f64();
        a.type = r.i32();
        a.text = r.string(kMaxLabelLength);
        a.color = r.u32();
        if (!r.ok()) return false;
    }
    // Trailing bytes after the last annotation refuse the section.
    return r.atEnd();
}

}  // namespace

QByteArray encodeChartState(const ChartState& state) {
    QByteArray out;
    // Only a capacity hint: 12 bytes per x value covers it and its y value; the output does not
    // depend on it.
    out.reserve(qsizetype(512 + state.data.x.size() * 12 + state.graphAnnotations.size() * 40));
    ByteWriter w(out);
    w.bytes(kMagic, 4);
    w.u16(kBlockVersion);
    // The reserved word is always 0; the decoder refuses any other value.
    w.u16(0);

    qsizetype at = 0;
    beginSection(out, kSett, at);
    // Copied because visitSettings takes a non-const reference, being shared with the reader.
    ChartSettings settings = state.settings;
    SettingsWriter sw{w};
    visitSettings(settings, sw);
    endSection(out, at);

    beginSection(out, kSubs, at);
    w.u32(std::uint32_t(state.subsetStyles.size()));
    for (const SubsetStyle& s : state.subsetStyles) {
        w.string(s.label);
        w.u32(s.color);
        w.i32(s.lineType);
    }
    endSection(out, at);

    beginSection(out, kData, at);
    w.u32(std::uint32_t(state.data.subsets));
    w.u32(std::uint32_t(state.data.points));
    writeArray(w, state.data.x);
    writeArray(w, state.data.y);
    endSection(out, at);

    beginSection(out, kVlin, at);
    w.u32(std::uint32_t(state.vertLines.size()));
    for (const VertLineAnnotation& v : state.vertLines) {
        w.f64(v.x);
        w.string(v.text);
        w.i32(v.type);
        w.u32(v.color);
    }
    endSection(out, at);

    beginSection(out, kGann, at);
    w.u32(std::uint32_t(state.graphAnnotations.size()));
    for (const GraphAnnotation& a : state.graphAnnotations) {
        w.f64(a.x);
        w.f64(a.y);
        w.i32(a.type);
        w.string(a.text);
        w.u32(a.color);
    }
    endSection(out, at);
    return out;
}

std::optional<ChartState> decodeChartState(QByteArrayView block) {
    ByteReader r(block);
    const QByteArrayView magic = r.take(4);
    const std::uint16_t version = r.u16();
    const std::uint16_t reserved = r.u16();
    // Refused unless the magic matches, the version equals kBlockVersion exactly and the reserved
    // word is 0.
    if (!r.ok() || std::memcmp(magic.data(), kMagic, 4) != 0 || version != kBlockVersion || reserved != 0)
        return std::nullopt;

    ChartState st;
    const auto sett = section(r, kSett);
    if (!sett) return std::nullopt;
    // The settings payload gets its own reader, so a short section fails instead of reading into
    // the next one, and an overlong one fails atEnd.
    ByteReader sr(*sett);
    SettingsReader reader{sr};
    visitSettings(st.settings, reader);
    if (!sr.ok() || !sr.atEnd()) return std::nullopt;

    const auto subs = section(r, kSubs);
    if (!subs || !decodeSubsets(*subs, st.subsetStyles)) return std::nullopt;
    const auto data = section(r, kData);
    if (!data || !decodeData(*data, st.data)) return std::nullopt;
    const auto vlin = section(r, kVlin);
    if (!vlin || !decodeVertLines(*vlin, st.vertLines)) return std::nullopt;
    const auto gann = section(r, kGann);
    if (!gann || !decodeGraphAnnotations(*gann, st.graphAnnotations)) return std::nullopt;
    // Nothing may follow the GANN section.
    if (!r.atEnd()) return std::nullopt;
    return st;
}

}  // namespace qm764::chart
