# perl.scpt: the text work of the rename engine that runs no user code, in the engine's own
# process. User code (patterns, replacements, programs) runs in user_code.scpt, confined.
#
# Handlers (called by name, without regard to case):
#   remove_diacrticals(text)  the text without the diacritical marks of its letters
use strict;
use warnings;

sub remove_diacrticals {
    my ($text) = @_;
    require Unicode::Normalize; # loaded with the first text: most runs never need it
    my $decomposed = Unicode::Normalize::NFD($text);
    $decomposed =~ s/\p{Mn}+//g;
    return Unicode::Normalize::NFC($decomposed);
}
