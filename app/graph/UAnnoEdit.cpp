#include "app/graph/UAnnoEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "app/Artwork.h"
#include "app/DialogKit.h"
#include "app/ScopedWindow.h"

using namespace qm764::app;

namespace {

QPushButton* button(TfrmAnnoEdit* parent, QStyle::StandardPixmap glyph, const QString& caption, QRect place,
                    int result) {
    return resultButton(*parent, caption, place, result, parent->style()->standardIcon(glyph));
}

}  // namespace

TfrmAnnoEdit::TfrmAnnoEdit(QWidget* owner) : TSmallDialog(owner) {
    setObjectName("frmAnnoEdit");
    setWindowTitle(QString());
    setWindowIcon(programIcon());
    setFont(pixelFont("MS Sans Serif", 11));
    setFixedSize(306, 69);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(8, 8, 297, 21);
    // The field has no caption of its own; a reader names it by what it is for.
    Edit1->setAccessibleName("Annotation text");
    BitBtn1 = button(this, QStyle::SP_DialogOkButton, "OK", {104, 40, 75, 25}, mrOk);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, QStyle::SP_DialogCancelButton, "Cancel", {200, 40, 75, 25}, mrCancel);
    BitBtn2->setObjectName("BitBtn2");
    Edit1->setFocus();
}

namespace qm764::app {

std::optional<QString> askAnnotationText(QWidget* owner) {
    ScopedWindow<TfrmAnnoEdit> dialog(new TfrmAnnoEdit(owner));
    const int result = dialog->exec();
    // Freed with its owner while it was up: nothing is added.
    if (!dialog || result != mrOk) return std::nullopt;
    return dialog->Edit1->text();
}

}  // namespace qm764::app
