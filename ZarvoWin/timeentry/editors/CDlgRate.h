#pragma once
#include "tElement.h"

#include <QDialog>
#include <utility>
#include <vector>

class CMyEdit;
class QLineEdit;
class QPushButton;

// Creates or edits one hourly rate: name, description and value (amount
// per hour, typed with the user's decimal separator and kept with two
// decimals). "Enregistrer" (new rates only) saves and empties the fields
// for the next rate; "Enregistrer et fermer" saves and closes; "Fermer"
// closes. A new rate named like a live one asks whether to change that
// one instead.
//
// After the dialog the record's Id tells the caller whether a rate was
// stored: it is -1 after "Fermer", also when "Enregistrer" stored rates
// before. A write that fails is told and leaves the dialog and the
// record's Id as they were. DialogAnswers<CDlgRate> answers it in tests.
//
// An entry stores no price: it is worth its rate's value. So a save that
// would give a rate priced entries a new value first says how many
// entries it prices and how many of them are invoiced, and the user
// chooses: re-price them all, keep this rate for them and store the value
// as a new rate that takes its place for what comes, or go back (nothing
// written).
class CDlgRate : public QDialog
{
    Q_OBJECT
public:
    static constexpr int DialogId = 316;
    enum : int {
        IdSaveClose = 1,
        IdClose = 2,
        IdSave = 3,
        IdNameLabel = 1003,
        IdName = 1004,
        IdCommentLabel = 1005,
        IdComment = 1006,
        IdValue = 1007,
        IdValueLabel = 1008,
    };

    explicit CDlgRate(QWidget *parent = nullptr);

    // -1: a new rate; otherwise the rate of that id, deleted or not. Call
    // before running the dialog.
    void LoadRate(int id);
    const tElement &Record() const { return m_record; }

    int exec() override;

    QLineEdit *NameEdit() const { return m_name; }
    QLineEdit *CommentEdit() const { return m_comment; }
    CMyEdit *ValueEdit() const { return m_value; }
    QPushButton *SaveButton() const { return m_save; }
    QPushButton *SaveCloseButton() const { return m_saveClose; }

    // What the two save buttons do.
    void OnSaveClose();
    void OnSave();

    // The value typed: 0 for a text that is not a number or a value a
    // rate cannot hold.
    static float ReadValue(const CMyEdit *edit);

    // The rate that took the place of rate `id` for what comes in a save
    // of this dialog (see above), or `id` itself: a window that offered
    // `id` as a default offers that rate instead, as the stored projects,
    // activities and favourites now do.
    int RateInPlaceOf(int id) const;

    // The texts of the question asked before a rate pricing entries is
    // given a new value, and of its three buttons.
    enum : int { TextNewValue = 26900, TextNewValueButtons = 26901 };

private:
    enum class Stored { Done, Failed, Back };
    // What a new value of the rate being saved does to the entries it
    // prices: Done when nothing needs asking or the user chose to re-price
    // them, Back when the user went back; `successor` tells that the user
    // chose a new rate for what comes. A failed read is told (Failed).
    Stored AskNewValue(bool &successor);

    void ShowRecord();
    void ReadControls();
    // Stores the record under the wait cursor, after the question above;
    // tells a failure. Back puts the record's Id back to `idBefore`, as the
    // save found it before any question of its own.
    Stored Store(int idBefore);

    tElement m_record;
    // Each rate kept for its entries, with the rate made in its place.
    std::vector<std::pair<int, int>> m_successors;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_comment = nullptr;
    CMyEdit *m_value = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_saveClose = nullptr;
};
