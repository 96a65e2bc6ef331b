#pragma once
#include "tDeletedRecord.h"

#include <QString>

#include <vector>

// One favourite as the favourites lists read it: its id, its project and
// activity (in the project order -1 when the project store does not know
// them), its rate, a fourth number kept for the callers that carry one, its
// title, in the activity order the name of its activity (marked when the
// activity is deleted), and what it names that is deleted.
struct tFavorite
{
    int Id = -1;
    int IdProject = -1;
    int IdActivite = -1;
    int IdTauxHoraire = -1;
    int Extra = 0;
    QString Title;
    QString ActivityName;
    // The project, activity and rate it names that are deleted, as the
    // project store knows them (CProjectStore::DeletedRecordsOf); empty
    // without a store.
    std::vector<tDeletedRecord> Deleted;
};
