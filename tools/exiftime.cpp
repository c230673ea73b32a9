// exiftime: prints the capture date an image's EXIF data records.
//
//   exiftime -tc FILE
//
// prints "Image Created: YYYY-MM-DD HH:MM:SS" and a line end. When the file cannot be read or
// records no such date it prints nothing on standard output, says why on standard error and
// exits with status 1; a wrong command line exits with status 2.

#include <exiv2/exiv2.hpp>

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int noDate = 1;
constexpr int usageError = 2;

// The EXIF form "YYYY:MM:DD HH:MM:SS" as "YYYY-MM-DD HH:MM:SS"; nothing for any other text,
// including the blank or zero dates cameras write when they do not know the time.
std::optional<std::string> isoDateTime(std::string_view exif)
{
    constexpr std::string_view shape = "dddd:dd:dd dd:dd:dd";
    if (exif.size() < shape.size())
        return std::nullopt;
    std::string text(exif.substr(0, shape.size()));
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if ((shape[i] == 'd') != digit || (!digit && text[i] != shape[i]))
            return std::nullopt;
    }
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    if (text.substr(0, 4) == "0000" || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    text[4] = '-';
    text[7] = '-';
    return text;
}

// The capture date of the image at `path`; throws Exiv2's error when it cannot be read.
std::optional<std::string> captureDate(const std::string& path)
{
    auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    const auto found = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
    if (found == exif.end())
        return std::nullopt;
    return isoDateTime(found->toString());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::string_view(argv[1]) != "-tc") {
        std::fprintf(stderr, "usage: exiftime -tc FILE\n");
        return usageError;
    }
    // Exiv2's own warnings would mix with our one message.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    try {
        if (const auto date = captureDate(argv[2])) {
            std::printf("Image Created: %s\n", date->c_str());
            return 0;
        }
        std::fprintf(stderr, "exiftime: %s: no capture date\n", argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "exiftime: %s: %s\n", argv[2], error.what());
    }
    return noDate;
}
