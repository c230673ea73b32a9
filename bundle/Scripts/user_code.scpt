# user_code.scpt: runs the user's code (search patterns, replacement texts, programs) for the
# rename engine. Loaded only by the confined runner, which calls "prepare" and then locks itself
# down before any call below brings user code: even code that got out of the compartment could
# open no file, start no program and reach no network there.
#
# Handlers (called by name, without regard to case):
#   prepare()                          makes the compartment and loads what programs may need
#   execute_perl(program)              runs a Perl program in the compartment and returns
#                                      exactly what it printed
#   substitute(body, pattern, subject) runs `body`, Perl statements that take the subject and
#                                      the pattern as their arguments (shift), with `subject`
#                                      and `pattern`, and returns what it printed; each body is
#                                      compiled once; subject and pattern are never compiled
#                                      as program text
#   substitute_all(body, pattern, subjects)
#                                      the same for each of a list of subjects: a list holding,
#                                      per subject, its text or a one-item list of the error
#   check_substitution(body, pattern, flags)
#                                      compiles the pattern (with the flags, "i" or "") and the
#                                      body without running them: an empty list when both
#                                      compile, else ("pattern" or "program", the error)
use strict;
use warnings;

# Makes a sub, in the compartment's package, that evaluates $Nominex::Compartment::program.
# The program is compiled when the sub runs, under whatever operator mask is in force then: it
# is only ever called inside the compartment (see `inside`). It is a lexical, the first of this
# file, so no name leads to it and the programs it compiles see no lexical of this script.
my $make_evaluator = sub {
    return eval sprintf 'package %s; no strict; no warnings; sub { @_ = (); eval q[local *SIG;] . $Nominex::Compartment::program }',
        $_[0];
};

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

my ($compartment, $evaluator);

sub compartment {
    return $compartment if $compartment;
    require Safe;
    # Programs may compute, match, substitute, sort and print; every operation that touches
    # files, processes, the network, the environment or other code is refused when the program
    # compiles.
    my $safe = Safe->new;
    $safe->permit(qw(print sort));
    # Safe's default set still holds operations a program has no use for and that reach past
    # its own values: ties (untying the output capture, tying what it is handed), choosing
    # another output handle, waiting on descriptors, making pipes and sockets, opening DBM
    # files, and asking about or changing the process and its group. (`tied` is not in it.)
    $safe->deny(qw(tie untie dbmopen dbmclose select sselect pipe_op sockpair
                   getppid getpgrp setpgrp getpriority setpriority));
    ${ $safe->varglob('"') } = ' ';
    $evaluator = $make_evaluator->($safe->root) or die $@;
    tie *{ $safe->varglob('STDOUT') }, 'Nominex::Capture', \$output;
    return $compartment = $safe;
}

# The text of an error, made where the error was caught: an object's own text is program code.
sub error_text {
    my ($error) = @_;
    my $text = eval { "$error" };
    return defined $text ? $text : "The program died.\n";
}

# Runs `work`, a sub of this file that returns one plain value, inside the compartment: under
# its operator mask and with its root as main::. Every step that may run a program's code --
# compiling it, calling it, making text of what it gives, freeing what it made -- happens in
# `work`, so that no program code ever runs, and no text is ever compiled, outside the mask.
# Dies with the text of the error `work` died with.
sub inside {
    my ($work) = @_;
    my $safe = compartment();
    my ($result, $error);
    my $previous = select $capture;
    Opcode::_safe_call_sv($safe->root, $safe->mask, sub {
        local $_;
        $result = eval { $work->() };
        $error = error_text($@) if $@;
        $@ = '';
        return;
    });
    select $previous;
    die $error if defined $error;
    return $result;
}

# What the program printed since the last call, as a plain text.
sub printed {
    my $text = "$output";
    $output = '';
    return $text;
}

# Compiles `program`: call inside only.
sub evaluated {
    my ($program) = @_;
    local $Nominex::Compartment::program = $program;
    $output = '';
    my $value = $evaluator->();
    die $@ if $@;
    return $value;
}

# A batch runs one body for every row: compiling it once rather than once a row is most of
# the work saved. The window's live preview makes a new body at every keystroke, so only the
# latest few are kept. Call inside only: dropping compiled code frees what it holds.
my %compiled;
my $compiled_kept = 32;

sub compiled_body {
    my ($body) = @_;
    return $compiled{$body} if $compiled{$body};
    %compiled = () if keys %compiled >= $compiled_kept;
    my $code = evaluated("sub { local *SIG; $body }");
    die "The program gave no code.\n" unless ref $code eq 'CODE';
    return $compiled{$body} = $code;
}

sub prepare {
    # Character names are looked up by code loaded on first use, which the compartment may not
    # load: load it here, and let the compartment see it.
    require _charnames;
    eval { my $name = '\N{LATIN SMALL LETTER A}'; 'a' =~ /$name/ };
    my $safe = compartment();
    no strict 'refs';
    *{ $safe->root . '::_charnames::' } = *{'_charnames::'};
    # Patterns load some Unicode tables and character names when they first need them, which
    # no file can be read for once the runner is locked down: need them now.
    inside(sub {
        for my $pattern ('\p{L}\p{Lu}\p{Ll}\p{Lt}\p{Mn}\p{N}\p{P}\p{S}\w\s\d', '(?i)\x{DF}\x{130}\x{17F}k',
                         '\p{Greek}\p{Han}\p{Cyrillic}\p{Latin}\p{Arabic}\p{Hebrew}', '\N{LATIN SMALL LETTER E WITH ACUTE}\N{U+263A}',
                         '\X\R\h\v[[:alpha:][:punct:]]') {
            eval { my $re = qr/$pattern/; "\x{E9}a\x{130}" =~ $re };
        }
        return lc("\x{130}") . uc("\x{DF}") . ucfirst("\x{1C6}") . CORE::fc("\x{1E9E}") . sprintf('%03d', 7);
    });
    return 1;
}

sub execute_perl {
    my ($program) = @_;
    return inside(sub { evaluated($program); return printed() });
}

sub substitute {
    my ($body, $pattern, $subject) = @_;
    return inside(sub {
        my $code = compiled_body($body);
        $output = '';
        $code->($subject, $pattern);
        return printed();
    });
}

# One eval covers the rows up to the first that dies, since entering an eval costs as much as a
# whole substitution: the row that died gets its error, and the rows after it a new eval. A loop
# that ends early (code that leaves it with `last` or `next`) leaves the list short.
sub substitute_all {
    my ($body, $pattern, $subjects) = @_;
    return inside(sub {
        my $code = compiled_body($body);
        my @results;
        while (@results < @$subjects) {
            my $done = eval {
                # The loop's own work is kept to the call: no sub of ours around each row.
                for my $row (scalar(@results) .. $#$subjects) {
                    $output = '';
                    $code->($subjects->[$row], $pattern);
                    push @results, $output;
                }
                1;
            };
            last if $done;
            push @results, [error_text($@)];
        }
        return \@results;
    });
}

sub check_substitution {
    my ($body, $pattern, $flags) = @_;
    return inside(sub {
        my $pattern_compiles = eval { my $re = $flags eq 'i' ? qr/$pattern/i : qr/$pattern/; 1 };
        return ['pattern', error_text($@)] unless $pattern_compiles;
        return ['program', error_text($@)] unless eval { compiled_body($body); 1 };
        return [];
    });
}

1;
