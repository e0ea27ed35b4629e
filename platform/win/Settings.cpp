#include "platform/win/Settings.h"

#include <QSettings>

namespace qm764::win {

SettingsStore::SettingsStore(const QString& iniFile)
    : settings_(iniFile.isEmpty() ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                                "QM764", "QM764")
                                  : std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

std::optional<double> SettingsStore::readDouble(const QString& name) const {
    const QVariant value = settings_->value(name);
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) return std::nullopt;
    return number;
}

bool SettingsStore::writeDouble(const QString& name, double value) {
    if (!settings_->isWritable()) return false;
    settings_->setValue(name, value);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString SettingsStore::fileName() const {
    return settings_->fileName();
}

}  // namespace qm764::win
