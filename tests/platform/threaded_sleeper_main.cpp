// A process of several threads that sleep until its standard input closes: the tests give it
// and each of its threads a priority and read them back.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

int main()
{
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
