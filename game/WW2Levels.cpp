// The class of each level number.
#include "game/WW2Level.h"
#include "game/WW2Level1.h"
#include "game/WW2Level3.h"
#include "game/WW2Level4.h"
#include "game/WW2Level5.h"
#include "game/WW2Level6.h"
#include "game/WW2Level7.h"

// Each call makes a new object; several numbers share WW2Level5 and differ by the record passed
// in.
WW2Level* CreateWW2Level(int number)
{
    switch (number) {
    case 2:
        return new WW2Level5(WW2LevelVariants::LEVEL2);
    case 1:
        return new WW2Level1;
    case 3:
        return new WW2Level3;
    case 4:
        return new WW2Level4;
    case 6:
        return new WW2Level6;
    case 7:
        return new WW2Level7;
    case 8:
        return new WW2Level5(WW2LevelVariants::LEVEL8);
    case 9:
        return new WW2Level5(WW2LevelVariants::LEVEL9);
    case 10:
        return new WW2Level5(WW2LevelVariants::LEVEL10);
    default:
        // Number 5 has no case of its own and arrives here, as do 0, 11 or any other unlisted
        // number, so each number yields a level.
        return new WW2Level5(WW2LevelVariants::LEVEL5);
    }
}
