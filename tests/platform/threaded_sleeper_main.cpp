// A process of several threads that sleep until its standard input closes: the tests give it
// and each of its threads a priority and read them back, and copies named like the game
// stand in for it.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/prctl.h>

int main(int argc, char** argv)
{
    // The kernel shows an undumpable process's /proc folder as root's: a process of another
    // user for a test that runs without root and so cannot start one.
    if (argc > 1 && std::strcmp(argv[1], "undumpable") == 0) {
        prctl(PR_SET_DUMPABLE, 0);
    }
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back([&done] {
            while (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    // The tests wait for this line: every thread exists from here on.
    std::puts("ready");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    done = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    return 0;
}
