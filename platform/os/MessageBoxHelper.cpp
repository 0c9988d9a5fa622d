// dunmarrow-box CAPTION TEXT GAME: shows the game's message box and ends when it is closed (status 0) or could
// not be shown. The game, whose process number GAME is, starts it and waits for it in a loop of its own, which a
// close of the game ends; the box dies with the game.

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace
{

pid_t helper = 0;

// SDL draws the box in a process it forks: that one dies with this one, as this one dies with the game.
void OnForked()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != helper)
        _exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != atoi(argv[3]))
        return 1;
    helper = getpid();
    pthread_atfork(nullptr, nullptr, OnForked);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, argv[1], argv[2], nullptr) == 0 ? 0 : 1;
}
