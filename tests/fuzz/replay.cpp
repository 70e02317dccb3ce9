// Stands in for libFuzzer: runs the target on each file of a folder, cut at every length.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    if (argc != 2 || std::filesystem::is_empty(argv[1]))
        return 1;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::cout << entry.path() << std::endl;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(file), {});
        for (std::size_t size = 0; size <= input.size(); ++size)
            LLVMFuzzerTestOneInput(input.data(), size);
    }
}
