/*
 * Reads a program file's version text once when built and writes it into the linked label, or a
 * placeholder while the window is being designed.
 */
#include "controls/VersionInfo.h"

#include <QCoreApplication>

#include "platform/win/VersionResource.h"

TVersionInfo::TVersionInfo(QObject* owner, const QString& programFile) : QObject(owner) {
    version_ = qm764::win::fileVersionText(programFile.isEmpty() ? QCoreApplication::applicationFilePath()
                                                                 : programFile);
}

void TVersionInfo::SetFileVersionLabel(QLabel* label) {
    if (label) label->setText(designing_ ? QStringLiteral("#File Version#") : version_);
    label_ = label;
}

void TVersionInfo::Loaded() {
    // Overwrites any placeholder written during design.
    if (label_) label_->setText(version_);
}
