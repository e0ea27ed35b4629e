// The program's two stored settings. Kept in an INI file, ~/.config/QM764/QM764.conf (the folder
// follows XDG_CONFIG_HOME), instead of a machine-wide registry key.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace qm764::win {

// Where the user's settings file lives: <config folder>/QM764/QM764.conf.
QString settingsFilePath();

class SettingsStore {
public:
    enum class Open { Existing, CreateKey };

    // An empty path means the user's own settings file; tests pass a file of their own. With
    // CreateKey, a missing file (and its folder) is made at once, empty, as a registry key is made
    // when it is opened with creation allowed; a failure to do so is left for the writes to show.
    explicit SettingsStore(const QString& iniFile = {}, Open open = Open::Existing);
    ~SettingsStore();

    // Empty when the value is missing or is not a number, and always when the name holds something
    // other than a regular file (a named pipe, a device, a folder), which is never read.
    std::optional<double> readDouble(const QString& name) const;
    // False when the store cannot be written (the caller decides whether that matters); always so when
    // the name holds no regular file, which is left as it is.
    bool writeDouble(const QString& name, double value);

    QString fileName() const;

private:
    QString fileName_;
    std::unique_ptr<QSettings> settings_;  // none when the name holds no regular file
};

}  // namespace qm764::win
