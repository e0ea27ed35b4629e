#include "platform/win/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "platform/win/WholeFile.h"

namespace qm764::win {

QString settingsFilePath() {
    // The organisation and application are both "QM764"; the explicit path keeps the ".conf" name
    // that QSettings' IniFormat would otherwise turn into ".ini".
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) folder = QDir::homePath() + "/.config";
    return folder + "/QM764/QM764.conf";
}

namespace {

void createKey(const QString& file) {
    if (QFile::exists(file)) return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile empty(file);
    if (empty.open(QIODevice::WriteOnly)) empty.close();
}

}  // namespace

SettingsStore::SettingsStore(const QString& iniFile, Open open)
    : fileName_(iniFile.isEmpty() ? settingsFilePath() : iniFile) {
    if (open == Open::CreateKey) createKey(fileName_);
    // QSettings reads its file at once: a named pipe in its place would hold the program before its
    // first window for good, and a device would be read without end. Such a store has no values and
    // takes none.
    if (!isReplaceableFile(fileName_)) return;
    settings_ = std::make_unique<QSettings>(fileName_, QSettings::IniFormat);
}

SettingsStore::~SettingsStore() = default;

std::optional<double> SettingsStore::readDouble(const QString& name) const {
    if (!settings_) return std::nullopt;
    const QVariant value = settings_->value(name);
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) return std::nullopt;
    return number;
}

bool SettingsStore::writeDouble(const QString& name, double value) {
    if (!settings_ || !settings_->isWritable()) return false;
    settings_->setValue(name, value);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString SettingsStore::fileName() const {
    return settings_ ? settings_->fileName() : fileName_;
}

}  // namespace qm764::win
