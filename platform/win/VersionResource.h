// Reads the version block back from a program file, the way the version label needs it.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>

namespace qm764::win {

// The block stored in the file's version section; empty when the file is not a readable ELF
// file or has no such section.
std::optional<QByteArray> readVersionBlock(const QString& programFile);

// One value of a block by its query path; empty when the block is malformed or lacks the path.
std::optional<QByteArray> queryVersionValue(const QByteArray& block, std::string_view path);

// The file version text: the first translation's language and code page pick the string table,
// whose FileVersion entry is the answer. Empty on every failure.
QString fileVersionText(const QString& programFile);

}  // namespace qm764::win
