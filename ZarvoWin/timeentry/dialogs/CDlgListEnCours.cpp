#include "CDlgListEnCours.h"

#include "CBdD.h"
#include "CListeTache.h"
#include "ContextHelp.h"
#include "CRunningEntryCards.h"
#include "CWaitCursor.h"
#include "Clock.h"
#include "DialogAnswers.h"
#include "EntryDialogWidgets.h"
#include "EntryNotices.h"
#include "TranslateWidgets.h"
#include "WriteFailureBox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <vector>

CDlgListEnCours::CDlgListEnCours(QWidget *parent, CRunningCardSource *source)
    : QDialog(parent)
{
    if (!source) {
        m_ownSource = std::make_unique<CRunningEntryCards>();
        source = m_ownSource.get();
    }
    QLabel *icon = MakeQuestionIcon(this);
    auto *prompt = Numbered(new QLabel(this), IdPrompt);
    prompt->setWordWrap(true);
    m_list = Numbered(new CListeTache(this), IdList);
    m_list->SetSource(source);
    // Three cards in view; more scroll.
    m_list->setMinimumSize(360, 3 * CListeTache::CardPitch + 2 * m_list->frameWidth());
    auto *endAll = Numbered(new QPushButton(this), IdEndAll);
    endAll->setIcon(ThemeIcon("media-playback-stop"));
    endAll->setAutoDefault(false);
    auto *cancel = Numbered(new QPushButton(this), IdCancel);
    cancel->setAutoDefault(false);

    auto *question = new QHBoxLayout;
    question->addWidget(icon, 0, Qt::AlignTop);
    question->addWidget(prompt, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(endAll);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(question);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    TranslateDialog(this, DialogId);
    ContextHelp::Install(this, DialogId);
    connect(m_list, &CListeTache::clicked, this, &CDlgListEnCours::EndEntry);
    connect(endAll, &QPushButton::clicked, this, &CDlgListEnCours::EndAll);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_list->Reload();
    m_list->setFocus();
}

CDlgListEnCours::~CDlgListEnCours() = default;

int CDlgListEnCours::exec()
{
    if (DialogAnswers<CDlgListEnCours> *answers = DialogAnswers<CDlgListEnCours>::Active())
        return answers->Answer(*this);
    return QDialog::exec();
}

QWidget *CDlgListEnCours::Control(int id) const
{
    return FindControl(this, id);
}

void CDlgListEnCours::EndEntries(const std::vector<int> &ids)
{
    bool ended = false;
    CBdD::tStopResult result;
    {
        const CWaitCursor wait;
        // One that ended meanwhile keeps the end it was given; each gives
        // way to the meetings it ran into, never to another still running.
        // One that cannot end now (it begins later, or its start is no
        // time) stops none of them.
        ended = CBdD().StopTimeEntries(ids, Platform::Clock::now(), &result);
    }
    if (ended) {
        accept();
    } else if (result.refusal != CBdD::StopRefusal::None) {
        // Nothing was written: every card stays, and the user is told why.
        EntryNotices::TellStopRefused(this, result);
        m_list->Reload();
    } else {
        Failed();
    }
}

void CDlgListEnCours::EndEntry(int id)
{
    if (id != -1)
        EndEntries({id});
}

void CDlgListEnCours::EndAll()
{
    std::vector<int> ids;
    for (const tRunningCard &card : m_list->Cards())
        ids.push_back(card.id);
    EndEntries(ids);
}

void CDlgListEnCours::Failed()
{
    ShowEntryWriteFailure(this);
    // What has ended leaves the list; what still runs can be tried again.
    m_list->Reload();
}
