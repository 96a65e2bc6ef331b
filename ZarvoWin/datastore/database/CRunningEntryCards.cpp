/*
 * Builds one card per running entry read from the user's database, filling colours and names from
 * the project store and formatting each start with the settings. The database object lives only in
 * an inner block, which ends before any store lookup. Pointers given to the constructor take
 * precedence over CAppData's; with no settings at all, a default-constructed configuration formats
 * the dates.
 */
#include "CRunningEntryCards.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CConfiguration.h"
#include "CProjectStore.h"

CRunningEntryCards::CRunningEntryCards(const CProjectStore *store, const CConfiguration *config)
    : m_store(store), m_config(config)
{
}

std::vector<tRunningCard> CRunningEntryCards::RunningCards()
{
    std::vector<tTacheParams> entries;
    {
        CBdD db;
        // A database that is not open or a failed read yields no cards at all, never a partial
        // list.
        if (!db.IsOpen() || !db.GetRunningEntries(entries))
            return {};
    }
    const CProjectStore *store = m_store ? m_store : CAppData::ProjectStore();
    const CConfiguration *settings = m_config ? m_config : CAppData::Configuration();
    const CConfiguration fallback;
    // The fallback is used only when neither the constructor nor CAppData supplies settings.
    const CConfiguration &config = settings ? *settings : fallback;

    std::vector<tRunningCard> cards;
    cards.reserve(entries.size());
    for (const tTacheParams &entry : entries) {
        tRunningCard card;
        card.id = entry.Id;
        tElement project;
        // Without a store, or when a lookup fails, the card's colour and name fields keep their
        // defaults.
        if (store && store->GetProject(entry.IdProjet, project))
            card.projectColour = project.Color;
        if (const tElement *activity = store ? store->GetActivity(entry.IdActivite) : nullptr)
            card.activityColour = activity->Color;
        // A deleted project or activity keeps its name, marked as deleted;
        // the card has none for none.
        if (store) {
            // An empty name leaves the card's field untouched rather than storing an empty string.
            if (const QString name = store->EntryProjectName(entry.IdProjet, false); !name.isEmpty())
                card.project = name;
            if (const QString name = store->EntryActivityName(entry.IdActivite); !name.isEmpty())
                card.activity = name;
        }
        card.start = config.FormatDate(entry.Debut, true, true);
        cards.push_back(std::move(card));
    }
    return cards;
}
