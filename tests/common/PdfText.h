// A printout to PDF read back with pdftotext: its text (-layout for lines and page breaks) and where
// each word lies (-bbox). Tests skip (SKIP_WITHOUT_PDFTOTEXT) where pdftotext is not installed.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qm764::testing {

// The text of a PDF as pdftotext gives it, or nothing when pdftotext is not there or fails.
inline std::optional<QString> pdfText(const QString& pdf, const QStringList& options) {
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty()) return std::nullopt;
    QProcess p;
    p.start(tool, options + QStringList{pdf, "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool havePdfToText() {
    return !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

#define SKIP_WITHOUT_PDFTOTEXT()                                                     \
    if (!qm764::testing::havePdfToText()) {                                          \
        GTEST_SKIP() << "pdftotext (Debian package poppler-utils) is not installed"; \
    }

// The pages of pdftotext -bbox output: each page's size and its words with their boxes, in points.
struct PdfWord {
    QString text;
    QRectF box;
};
struct PdfPage {
    QSizeF size;
    std::vector<PdfWord> words;
};

inline std::vector<PdfPage> pdfWords(const QString& pdf) {
    const auto html = pdfText(pdf, {"-bbox"});
    if (!html) return {};
    static const QRegularExpression tag(
        "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
        "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    std::vector<PdfPage> pages;
    for (const auto& m : tag.globalMatch(*html)) {
        if (!m.captured(1).isEmpty()) {
            pages.push_back({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
        } else if (!pages.empty()) {
            pages.back().words.push_back(
                {m.captured(7), QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                                       QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()))});
        }
    }
    return pages;
}

}  // namespace qm764::testing
