# perl.scpt: pattern substitution and diacritics removal for the rename engine.
#
# Handlers (called by name, without regard to case):
#   execute_perl(program)     runs a Perl program in a restricted compartment and returns
#                             exactly what it printed
#   substitute(body, subject) runs `body`, Perl statements that take their subject as their
#                             only argument (shift), in the same compartment with `subject` as
#                             that argument, and returns what it printed; each body is compiled
#                             once, and the subject is never compiled
#   remove_diacrticals(text)  the text without the diacritical marks of its letters
use strict;
use warnings;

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

$Nominex::Compartment::program = '';
my $output = '';
my $capture = \do { no warnings 'once'; local *CAPTURE };
tie *$capture, 'Nominex::Capture', \$output;

# Safe and the compartment are made for the first program: most runs use no pattern, and
# loading them would cost every run time and memory.
my ($compartment, $evaluator);

sub compartment {
    return $compartment if $compartment;
    require Safe;
    # Programs may compute, match, substitute, sort and print; every operation that touches
    # files, processes, the network, the environment or other code is refused when the program
    # compiles.
    my $safe = Safe->new;
    $safe->permit(qw(print sort));
    ${ $safe->varglob('"') } = ' ';
    $evaluator = compartment_evaluator($safe->root) or die $@;
    tie *{ $safe->varglob('STDOUT') }, 'Nominex::Capture', \$output;
    return $compartment = $safe;
}

sub evaluator {
    compartment();
    return $evaluator;
}

# Runs `code` in the compartment (what Safe's reval does, without compiling a new wrapper for
# every call) and gives what it printed, or what it returned when called for a list; dies with
# the error of the program it runs. The code runs in the caller's context: a program run for
# its output alone runs in void context, as it always has.
sub run_captured {
    my ($code) = @_;
    my $wants_results = wantarray;
    my $safe = compartment();
    $output = '';
    my $previous = select $capture;
    my @results;
    {
        local $_;
        if ($wants_results) {
            @results = Opcode::_safe_call_sv($safe->root, $safe->mask, $code);
        } else {
            Opcode::_safe_call_sv($safe->root, $safe->mask, $code);
        }
    }
    select $previous;
    die $@ if $@;
    return $wants_results ? @results : $output;
}

sub execute_perl {
    ($Nominex::Compartment::program) = @_;
    return scalar run_captured(evaluator());
}

# A batch runs one body for every row: compiling it once rather than once a row is most of
# the work saved. The window's live preview makes a new body at every keystroke, so only the
# latest few are kept.
my %compiled;
my $compiled_kept = 32;

sub compiled_body {
    my ($body) = @_;
    return $compiled{$body} if $compiled{$body};
    %compiled = () if keys %compiled >= $compiled_kept;
    # Compiled under the compartment's mask like any program; `local *SIG` as the evaluator
    # does, now at every call.
    local $Nominex::Compartment::program = "sub { local *SIG; $body }";
    my ($code) = run_captured(evaluator());
    die "the program gave no code\n" unless ref $code eq 'CODE';
    return $compiled{$body} = $code;
}

sub substitute {
    my ($body, $subject) = @_;
    my $code = compiled_body($body);
    # The call, too, runs in the compartment, so that names it looks up at run time are the
    # compartment's; the subject is only ever an argument.
    return scalar run_captured(sub { @_ = (); eval { $code->($subject) }; return });
}

sub remove_diacrticals {
    my ($text) = @_;
    require Unicode::Normalize; # loaded with the first text, as Safe is
    my $decomposed = Unicode::Normalize::NFD($text);
    $decomposed =~ s/\p{Mn}+//g;
    return Unicode::Normalize::NFC($decomposed);
}
