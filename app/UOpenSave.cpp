#include "app/UOpenSave.h"

#include <QPushButton>

#include "app/ScopedWindow.h"

using namespace qm764::app;

namespace {

QPushButton* choiceButton(TfrmOpenSave* parent, const QString& caption, int top, int result) {
    return resultButton(*parent, caption, QRect(24, top, 273, 33), result);
}

int ask(QWidget* owner, void (*configure)(TfrmOpenSave&, const QString&), const QString& separator) {
    ScopedWindow<TfrmOpenSave> choice(new TfrmOpenSave(owner));
    configure(*choice, separator);
    const int result = choice->exec();
    return choice ? result : mrCancel;  // freed with its owner while it was up: nothing was chosen
}

}  // namespace

TfrmOpenSave::TfrmOpenSave(QWidget* owner) : TSmallDialog(owner) {
    setObjectName("frmOpenSave");
    setFont(pixelFont("MS Sans Serif", 11));
    // Six pixels taller than the layout's 144, which cut the bottom edge off the Cancel button.
    setFixedSize(319, 150);
    btnOpenSets = choiceButton(this, "Save all data sets to a data set collection file(*.set)", 16, mrOk);
    btnOpenSingleSet = choiceButton(this, "Save single selected  data set to a  file", 64, mrNo);
    Button1 = choiceButton(this, "Cancel", 114, mrCancel);
}

namespace qm764::app {

void configureSaveChoice(TfrmOpenSave& choice) {
    choice.setWindowTitle("Save File");
}

void configureOpenChoice(TfrmOpenSave& choice, const QString& decimalSeparator) {
    choice.setWindowTitle("Open File");
    choice.btnOpenSets->setText("Open a data set collection file(*.rec)");
    // A comma cannot part the fields of a file whose numbers carry it, so no .csv is offered then.
    choice.btnOpenSingleSet->setText(decimalSeparator == "," ? "Open single data flle(*.TXT,*.GHF)"
                                                             : "Open single data file(*.TXT,*.CSV,*.GHF)");
}

int askSaveChoice(QWidget* owner) {
    return ask(owner, [](TfrmOpenSave& choice, const QString&) { configureSaveChoice(choice); }, {});
}

int askOpenChoice(QWidget* owner, const QString& decimalSeparator) {
    return ask(owner, &configureOpenChoice, decimalSeparator);
}

}  // namespace qm764::app
