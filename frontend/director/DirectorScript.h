#pragma once
// The director's scripts as data. A script (a tutorial step, an event of the last
// zone, a chat) is a table of rows in their order; each row waits until it is ready
// and then acts, once. One runner plays every script: each frame the current row is
// asked whether it is ready, and if so it acts and the script goes on to the next
// row, so no two rows ever act in the same frame. The scene is whatever the rows work
// on.

#include <cstddef>

template <class TScene>
struct SScriptRow
{
    // True once the row may act; null acts at once. A wait may do its frame's work
    // while it waits (noting the keys tried, shrinking a warp).
    bool (*ready)(TScene&) = nullptr;
    void (*act)(TScene&) = nullptr;
    // The action moves the script on by itself (to another step or chat, or to its
    // end), so the runner leaves the row where the action put it.
    bool moves = false;
    // What the row works on has gone: before its wait, the row then gives up and the
    // script ends another way (the give-up moves it by itself).
    bool (*lost)(TScene&) = nullptr;
    void (*giveUp)(TScene&) = nullptr;
};

// Marks a row whose action moves the script itself.
constexpr bool SCRIPT_MOVES = true;

template <class TScene>
struct SScript
{
    const SScriptRow<TScene>* rows = nullptr;
    size_t count = 0;
};

template <class TScene, size_t N>
constexpr SScript<TScene> MakeScript(const SScriptRow<TScene> (&rows)[N])
{
    return {rows, N};
}

// One frame of a script at its row `row`: past the last row nothing happens.
template <class TScene>
void RunScriptRow(const SScript<TScene>& script, TScene& scene, int& row)
{
    if (row < 0 || static_cast<size_t>(row) >= script.count)
        return;
    const SScriptRow<TScene>& current = script.rows[row];
    if (current.lost && current.lost(scene))
    {
        current.giveUp(scene);
        return;
    }
    if (current.ready && !current.ready(scene))
        return;
    if (current.act)
        current.act(scene);
    if (!current.moves)
        ++row;
}

// The first ready row of a list acts, the others wait: triggers, each row its own
// guard, of which one fires in a frame. True when one did.
template <class TScene>
bool RunFirstReadyRow(const SScript<TScene>& rows, TScene& scene)
{
    for (size_t i = 0; i < rows.count; ++i)
        if (!rows.rows[i].ready || rows.rows[i].ready(scene))
        {
            if (rows.rows[i].act)
                rows.rows[i].act(scene);
            return true;
        }
    return false;
}

// A script played under a number (an event's or a chat's), from first to last.
template <class TScene>
struct SNumberedScript
{
    int first = 0;
    int last = 0;
    SScript<TScene> script;
};

// The scripts of one place of play and the triggers that start one of them. While a
// number of the set is on, its script plays a row a frame; while none is on (number
// below 0), the first ready trigger starts one; another set's number holds this set
// still.
template <class TScene>
struct SScriptSet
{
    const SNumberedScript<TScene>* scripts = nullptr;
    size_t count = 0;
    SScript<TScene> triggers;
};

template <class TScene, size_t N>
constexpr SScriptSet<TScene> MakeScriptSet(const SNumberedScript<TScene> (&scripts)[N], SScript<TScene> triggers = {})
{
    return {scripts, N, triggers};
}

// One frame of a set: `number` is the one on (below 0 none), `row` its script's row.
template <class TScene>
void RunScriptSet(const SScriptSet<TScene>& set, TScene& scene, int number, int& row)
{
    if (number < 0)
    {
        RunFirstReadyRow(set.triggers, scene);
        return;
    }
    for (size_t i = 0; i < set.count; ++i)
        if (number >= set.scripts[i].first && number <= set.scripts[i].last)
        {
            RunScriptRow(set.scripts[i].script, scene, row);
            return;
        }
}
