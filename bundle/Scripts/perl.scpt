# perl.scpt: pattern substitution and diacritics removal for the rename engine.
#
# Handlers (called by name, without regard to case):
#   execute_perl(program)     runs a Perl program in a restricted compartment and returns
#                             exactly what it printed
#   remove_diacrticals(text)  the text without the diacritical marks of its letters
use strict;
use warnings;
use Opcode ();
use Safe;
use Unicode::Normalize ();

# A sub, made in the compartment's package, that evaluates $Nominex::Compartment::program
# there. The program is compiled when it runs, under the compartment's operator mask. This sub
# comes before every lexical of this file, and the program starts without strictures, so it sees
# nothing of this script.
sub compartment_evaluator {
    return eval sprintf 'package %s; no strict; no warnings; sub { @_ = (); eval q[local *SIG;] . $Nominex::Compartment::program }',
        $_[0];
}

# What a program prints is gathered here, as characters, instead of going to the output.
package Nominex::Capture {
    sub TIEHANDLE { my ($class, $buffer) = @_; return bless { buffer => $buffer }, $class }
    sub PRINT { my $self = shift; ${ $self->{buffer} } .= join '', @_; return 1 }
    sub PRINTF { my ($self, $format, @values) = @_; ${ $self->{buffer} } .= sprintf $format, @values; return 1 }
}

# Programs may compute, match, substitute, sort and print; every operation that touches files,
# processes, the network, the environment or other code is refused when the program compiles.
my $compartment = Safe->new;
$compartment->permit(qw(print sort));
${ $compartment->varglob('"') } = ' ';
$Nominex::Compartment::program = '';
my $evaluator = compartment_evaluator($compartment->root) or die $@;

my $output = '';
my $capture = \do { no warnings 'once'; local *CAPTURE };
tie *$capture, 'Nominex::Capture', \$output;
tie *{ $compartment->varglob('STDOUT') }, 'Nominex::Capture', \$output;

sub execute_perl {
    ($Nominex::Compartment::program) = @_;
    $output = '';
    my $previous = select $capture;
    {
        local $_;
        # What Safe's reval does, without compiling a new wrapper for every program.
        Opcode::_safe_call_sv($compartment->root, $compartment->mask, $evaluator);
    }
    select $previous;
    die $@ if $@;
    return $output;
}

sub remove_diacrticals {
    my ($text) = @_;
    my $decomposed = Unicode::Normalize::NFD($text);
    $decomposed =~ s/\p{Mn}+//g;
    return Unicode::Normalize::NFC($decomposed);
}
