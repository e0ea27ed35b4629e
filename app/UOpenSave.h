// The three-way choice before File > Open and before saving the "DataLogger" window: a data-set
// collection, a single data set, or nothing.
#pragma once

#include <QDialog>
#include <QString>

#include "app/DialogKit.h"

class QPushButton;

class TfrmOpenSave : public TSmallDialog {
    Q_OBJECT

public:
    explicit TfrmOpenSave(QWidget* owner = nullptr);

    QPushButton* btnOpenSets;       // mrOk (1)
    QPushButton* btnOpenSingleSet;  // mrNo (7)
    QPushButton* Button1;           // mrCancel (2)
};

namespace qm764::app {

// File > Save on the "DataLogger" window: the layout's words.
void configureSaveChoice(TfrmOpenSave& choice);
// File > Open: the file types on offer follow the decimal separator (no .csv when it is a comma).
void configureOpenChoice(TfrmOpenSave& choice, const QString& decimalSeparator);

// Make the choice, show it modally and free it: mrOk for the collection, mrNo for the single set,
// anything else for nothing.
int askSaveChoice(QWidget* owner);
int askOpenChoice(QWidget* owner, const QString& decimalSeparator);

}  // namespace qm764::app
