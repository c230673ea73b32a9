# metadata.scpt: the metadata tags of files (camera, lens, image size, audio tags, durations),
# read through Image::ExifTool for the metadata placeholders of the rename rules.
#
# Handlers (called by name, without regard to case):
#   init                          called once before any other; the reader itself is loaded by
#                                 the first call that needs it
#   unknown_tags(tag, ...)        the tags, of those given, that ExifTool reads from no kind of
#                                 file: a list, empty when it knows them all
#   get_metadata(tags, path, ...) for each path, in order, a list holding per tag of the list
#                                 `tags` (in its order) the file's value of it as text, or ""
#                                 when the file has none or cannot be read
#
# Tag names are data: they go to ExifTool as requested names and are compared, never evaluated.
# The caller checks their shape first; a name of another shape is answered as unknown here too.
use strict;
use warnings;

my $exiftool;

sub init {
    return 1;
}

# Letters, digits, "_" and "-", starting with a letter: the names ExifTool gives its tags, and
# nothing it would read as a group, a wildcard, an exclusion or a raw value instead.
sub plain_tag_name {
    my ($tag) = @_;
    return defined $tag && !ref $tag && $tag =~ /\A[A-Za-z][A-Za-z0-9_-]{0,63}\z/;
}

# Image::ExifTool is large: a rename whose rules use no metadata never loads it.
sub reader {
    unless ($exiftool) {
        require Image::ExifTool;
        $exiftool = Image::ExifTool->new;
        # One value per tag, the one ExifTool ranks first, as people read it (PrintConv).
        $exiftool->Options(Duplicates => 0, FastScan => 1);
    }
    return $exiftool;
}

sub unknown_tags {
    my @tags = @_;
    require Image::ExifTool::TagLookup; # a table of every tag name, cheaper than loading every format
    return [grep { !plain_tag_name($_) || !Image::ExifTool::TagLookup::TagExists($_) } @tags];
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

# A value as text: a list's items joined, binary data (a reference to it) as none, and UTF-8
# bytes, as ExifTool gives them, as the characters they encode.
sub value_text {
    my ($value) = @_;
    return '' unless defined $value;
    $value = join ', ', grep { defined && !ref } @$value if ref $value eq 'ARRAY';
    return '' if ref $value;
    my $text = "$value";
    utf8::decode($text);
    return $text;
}

# The values of `tags` in one file, in their order; ExifTool answers under its own spelling of a
# tag, which the request may write in another case.
sub file_metadata {
    my ($tags, $path) = @_;
    my @wanted = grep { plain_tag_name($_) } @$tags;
    open my $file, '<:raw', file_name_bytes($path) or return [map { '' } @$tags];
    my $info = @wanted ? reader()->ImageInfo($file, @wanted) : {};
    close $file;
    my %by_name;
    for my $key (keys %$info) {
        (my $name = lc $key) =~ s/ \(\d+\)\z//;
        $by_name{$name} = $info->{$key} unless exists $by_name{$name};
    }
    return [map { plain_tag_name($_) ? value_text($by_name{lc $_}) : '' } @$tags];
}

# A listing asks for hundreds of files at once: one call spares the cost of a call per file.
sub get_metadata {
    my ($tags, @paths) = @_;
    $tags = [] unless ref $tags eq 'ARRAY';
    return [map { my $path = $_; eval { file_metadata($tags, $path) } // [map { '' } @$tags] } @paths];
}
