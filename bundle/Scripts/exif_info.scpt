# exif_info.scpt: the date an image was taken, read from its EXIF data.
#
# Handlers (called by name, without regard to case):
#   init                               called once before any other; the reader itself is
#                                      loaded by the first image asked about
#   get_exif_image_created_date(path)  the original capture date (DateTimeOriginal, else
#                                      CreateDate) as a date; dies when there is none
#   get_exif_image_created_dates(path, ...)
#                                      the same for many images in one call: a list holding,
#                                      in the order of the paths, each one's date or "" when
#                                      it has none
use strict;
use warnings;

my $exiftool;

sub init {
    return 1;
}

# Image::ExifTool is large: every run would pay for loading it with the script, and most runs
# read no image. POSIX, for the dates, waits for the first date for the same reason.
sub reader {
    unless ($exiftool) {
        require Image::ExifTool;
        $exiftool = Image::ExifTool->new;
        $exiftool->Options(DateFormat => undef, FastScan => 1);
    }
    return $exiftool;
}

# File names arrive as text in which each byte that was not UTF-8 is a lone surrogate
# U+DC80..U+DCFF; the file system wants the original bytes back.
sub file_name_bytes {
    my ($name) = @_;
    return join '', map {
        my $c = ord;
        $c >= 0xDC80 && $c <= 0xDCFF ? chr($c - 0xDC00) : do { my $u = $_; utf8::encode($u); $u }
    } split //, $name;
}

# An EXIF date "YYYY:MM:DD HH:MM:SS" is wall-clock time where the picture was taken; it is read
# in the local time zone, as the rest of the program reads such dates.
sub local_date {
    my ($text) = @_;
    require POSIX;
    my ($y, $mo, $d, $h, $mi, $s) = $text =~ /^(\d{4}):(\d\d):(\d\d) (\d\d):(\d\d):(\d\d)/ or return;
    return if $y == 0 || $mo == 0 || $d == 0;
    my $epoch = POSIX::mktime($s, $mi, $h, $d, $mo - 1, $y - 1900, 0, 0, -1);
    return defined $epoch ? Nominex::Date->new($epoch) : undef;
}

sub get_exif_image_created_date {
    my ($path) = @_;
    open my $image, '<:raw', file_name_bytes($path) or die "Cannot read \"$path\": $!\n";
    my $info = reader()->ImageInfo($image, 'DateTimeOriginal', 'CreateDate');
    close $image;
    die "Cannot read the EXIF data of \"$path\": $info->{Error}\n" if $info->{Error};
    for my $tag ('DateTimeOriginal', 'CreateDate') {
        my $date = defined $info->{$tag} ? local_date($info->{$tag}) : undef;
        return $date if $date;
    }
    die "\"$path\" has no EXIF creation date.\n";
}

# A listing asks for hundreds of images at once: one call spares the cost of a call per image.
sub get_exif_image_created_dates {
    my @paths = @_;
    return [map { my $path = $_; eval { get_exif_image_created_date($path) } // '' } @paths];
}

