# perl.scpt: pattern substitution and diacritics removal for the rename engine.
#
# Handlers (called by name, without regard to case):
#   execute_perl(program)     runs a Perl program in a restricted compartment and returns
#                             exactly what it printed
#   remove_diacrticals(text)  the text without the diacritical marks of its letters
use strict;
use warnings;
use Safe;
use Unicode::Normalize ();

# What a program prints is gathered here, as characters, instead of going to the output.
package Nominex::Capture {
    sub TIEHANDLE { my ($class, $buffer) = @_; return bless { buffer => $buffer }, $class }
    sub PRINT { my $self = shift; ${ $self->{buffer} } .= join '', @_; return 1 }
    sub PRINTF { my ($self, $format, @values) = @_; ${ $self->{buffer} } .= sprintf $format, @values; return 1 }
    sub WRITE { my ($self, $data, $length, $offset) = @_; ${ $self->{buffer} } .= substr $data, $offset // 0, $length; return $length }
}

# Programs may compute, match, substitute, sort and print; every operation that touches files,
# processes, the network, the environment or other code is refused when the program compiles.
my $compartment = Safe->new;
$compartment->permit(qw(print sort));
${ $compartment->varglob('"') } = ' ';

sub execute_perl {
    my ($program) = @_;
    my $output = '';
    my $capture = \do { no warnings 'once'; local *CAPTURE };
    tie *$capture, 'Nominex::Capture', \$output;
    my $inner = $compartment->varglob('STDOUT');
    tie *$inner, 'Nominex::Capture', \$output;
    my $previous = select $capture;
    {
        local $_;
        $compartment->reval($program);
    }
    my $error = $@;
    select $previous;
    untie *$inner;
    untie *$capture;
    die $error if $error;
    return $output;
}

sub remove_diacrticals {
    my ($text) = @_;
    my $decomposed = Unicode::Normalize::NFD($text);
    $decomposed =~ s/\p{Mn}+//g;
    return Unicode::Normalize::NFC($decomposed);
}
