// Replays seed corpora through a harness without libFuzzer: every file of the folders (and every
// file) named on the command line goes once through LLVMFuzzerTestOneInput, in name order.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <sys/resource.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// More address space than any input needs. An input that asks for more then fails at once, as it
// does under libFuzzer's memory limit, instead of making the machine swap for minutes. Not under
// AddressSanitizer, which reserves terabytes for its own bookkeeping and limits allocations itself.
constexpr rlim_t addressSpaceLimit = rlim_t(4) << 30;

#if defined(__SANITIZE_ADDRESS__) // gcc
constexpr bool addressSanitizer = true;
#elif defined(__has_feature) // clang
constexpr bool addressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool addressSanitizer = false;
#endif

void limitAddressSpace()
{
    const rlimit limit{addressSpaceLimit, addressSpaceLimit};
    if (!addressSanitizer)
        setrlimit(RLIMIT_AS, &limit);
}

std::vector<fs::path> inputsOf(const fs::path& path)
{
    if (!fs::is_directory(path))
        return {path};
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(path))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> contentsOf(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv)
{
    limitAddressSpace();
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& file : inputsOf(argv[i])) {
            // Named before it runs: when an input crashes, the last line says which one.
            std::fprintf(stderr, "replaying %s\n", file.c_str());
            const std::vector<std::uint8_t> bytes = contentsOf(file);
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    // An empty or misnamed corpus would otherwise pass without testing anything.
    if (replayed == 0) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    std::fprintf(stderr, "replayed %zu inputs\n", replayed);
    return 0;
}
