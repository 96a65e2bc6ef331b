#pragma once
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

// Which hourly rate took the place of which, and since when.
//
// An entry stores no price: it is worth its rate's value. So when a rate
// that prices entries gets a new value, the user may keep the rate as it
// is for those entries and make a new rate for the tasks to come (the rate
// editor's question). The projects, activities and favourites on the kept
// rate take the new one at once; a start that copies a past entry's rate
// (resuming the last task, a recent combination, a pasted copy) asks here
// which rate stands in its place at the new entry's start.
//
// Each step is kept in the user's database as one Infos row (InfoName,
// "kept;made;since"), so that both programs read it and no synchronised
// table changes its shape: the device's program and older files know
// nothing of it, and a synchronisation carries the rows to the merged copy.
class RateSuccessions
{
public:
    struct tStep
    {
        int kept = -1;    // the rate its entries keep
        int made = -1;    // the rate made for the tasks to come
        qint64 since = 0; // when (Unix seconds)
        friend bool operator==(const tStep &, const tStep &) = default;
    };

    // The Name of the Infos rows that hold the steps.
    static constexpr const char16_t *InfoName = u"RateSuccession";

    // The Value of a step's row, and back; nothing for a text that is not
    // three whole numbers joined by ';' with two rates of positive ids.
    static QString Format(const tStep &step);
    static std::optional<tStep> Parse(QStringView value);

    // The query that reads the steps' values, in the order written.
    static QString ReadSql();

    void Add(const tStep &step) { m_steps.push_back(step); }
    bool IsEmpty() const { return m_steps.empty(); }
    const std::vector<tStep> &Steps() const { return m_steps; }

    // What the file holds under a rate's id.
    enum class Row { Live, Deleted, None };

    // The rate that stands in place of `rateId` for an entry starting at
    // `at`: the rate made latest in its place at or before `at`, followed
    // the same way as long as one was made in its place in turn (a rate
    // replaced twice leads to the last one). Only a live rate is booked:
    // the walk goes on past a rate deleted since (a rate made in place of
    // it may be live) and stops at an id no row has; the last live rate it
    // met stands, else `rateId` itself, which then stands for itself also
    // when it is deleted (a start then refuses it by name). A loop, which
    // only a damaged file could hold, ends where it would come back. Every
    // step read names rates that existed when it was made: the file never
    // keeps one naming an id that was given anew since (see CBdD), so a
    // rate made later under a reused id is never taken. `row` tells what
    // the file holds under an id; without it every id reads as live.
    int InPlaceOf(int rateId, qint64 at, const std::function<Row(int rateId)> &row) const;

private:
    std::vector<tStep> m_steps;
};
