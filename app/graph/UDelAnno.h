// The Erase Annotation list: a graph window's user annotations, one row each, to be erased by rows.
#pragma once

#include <QDialog>
#include <vector>

#include "app/DialogKit.h"
#include "app/graph/Annotations.h"

class QPushButton;
class QTableWidget;

class TfrmDelAnno : public TSmallDialog {
    Q_OBJECT

public:
    explicit TfrmDelAnno(QWidget* owner = nullptr);

    QTableWidget* StringGrid1;  // "NO", "Time", "Contents"; one empty row until something is listed
    QPushButton* BitBtn1;       // "Delete": mrOk, enabled once a row is listed
    QPushButton* BitBtn2;       // "Cancel": mrCancel

    // Lists the rows in order and remembers the slot each one stands for.
    void setRows(const std::vector<qm764::graph::AnnotationRow>& rows);
    // The slots of the rows from the top to the bottom of the selection.
    std::vector<int> selectedSlots() const;

private:
    // The slot each list row stands for, by row. As many as there are rows, so a list of any length
    // erases what it shows.
    std::vector<int> rowSlots_;
};

namespace qm764::app {

// Makes the list over the rows, shows it modally and frees it: the slots to erase after Delete,
// none after Cancel.
std::vector<int> askAnnotationsToErase(QWidget* owner, const std::vector<qm764::graph::AnnotationRow>& rows);

}  // namespace qm764::app
