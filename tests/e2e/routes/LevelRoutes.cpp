/*
 * Looks up a level's route in a fixed table and plays it. A number without an entry finds no route
 * and gives false before the driver is used at all.
 */
#include "tests/e2e/routes/LevelRoutes.h"

namespace
{

struct Route {
    int level;
    bool (*play)(PlayDriver&);
};

const Route ROUTES[] = {
    {1, PlayLevel01}, {2, PlayLevel02}, {3, PlayLevel03}, {4, PlayLevel04}, {5, PlayLevel05},
    {6, PlayLevel06}, {7, PlayLevel07}, {8, PlayLevel08}, {9, PlayLevel09}, {10, PlayLevel10},
};

const Route* Find(int level)
{
    for (const Route& route : ROUTES)
        if (route.level == level)
            return &route;
    return nullptr;
}

} // namespace

bool PlayLevel(int level, PlayDriver& play)
{
    const Route* route = Find(level);
    return route && route->play(play);
}
