// A non-visual helper that shows the program file's version in a linked label.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

class TVersionInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QLabel* FileVersionLabel READ FileVersionLabel WRITE SetFileVersionLabel)

public:
    // Reads the version once, from programFile (empty: the running program's own file).
    explicit TVersionInfo(QObject* owner, const QString& programFile = {});

    QLabel* FileVersionLabel() const { return label_; }
    void SetFileVersionLabel(QLabel* label);

    // Called once the owner window is laid out: the label shows the version, whatever it said before.
    void Loaded();

    QString versionText() const { return version_; }

    // A window being designed shows a placeholder instead of the version.
    void setDesigning(bool designing) { designing_ = designing; }

private:
    QString version_;
    QPointer<QLabel> label_;  // cleared by itself when the label goes first
    bool designing_ = false;
};
