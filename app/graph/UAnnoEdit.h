// The text of a new annotation, asked where the text tool was clicked.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "app/DialogKit.h"

class QLineEdit;
class QPushButton;

class TfrmAnnoEdit : public TSmallDialog {
    Q_OBJECT

public:
    explicit TfrmAnnoEdit(QWidget* owner = nullptr);

    QLineEdit* Edit1;
    QPushButton* BitBtn1;  // OK: mrOk, Enter
    QPushButton* BitBtn2;  // Cancel: mrCancel, Esc
};

namespace qm764::app {

// Makes the dialog, shows it modally and frees it: the text typed (perhaps empty) after OK, none
// after Cancel.
std::optional<QString> askAnnotationText(QWidget* owner);

}  // namespace qm764::app
