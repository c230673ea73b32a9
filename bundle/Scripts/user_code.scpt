# user_code.scpt: runs the user's code (search patterns, programs) for the rename engine, and
# puts replacements together from their pieces, which are never run as code. Loaded only by the
# confined runner, which calls "prepare" and then locks itself down before any call below brings
# user code: even code that got out of the compartment could open no file, start no program and
# reach no network there.
#
# Handlers (called by name, without regard to case):
#   prepare()                          makes the compartment and loads what programs may need
#   execute_perl(program)              runs a Perl program in the compartment and returns
#                                      exactly what it printed
#   substitute_all(body, pattern, subjects)
#                                      runs `body`, Perl statements of the engine's that take a
#                                      subject and the pattern as their arguments (shift), for
#                                      each subject, and gives a list holding, per subject, what
#                                      it printed or a one-item list of the error; each body is
#                                      compiled once; subjects and pattern are never compiled
#                                      as program text
#   check_substitution(body, pattern, flags)
#                                      compiles the pattern (with the flags, "i" or "") and the
#                                      body without running them: an empty list when both
#                                      compile, else ("pattern" or "program", the error)
#   replace(pattern, flags, choice, pieces..., subject)
#                                      the subject with the chosen matches of the pattern (with
#                                      the flags) replaced by the pieces (see below); choice is
#                                      "a" (all), "L<n>" (the first n, or the last -n) or "O<n>"
#                                      (only the n-th, from the end when negative)
#   replace_all(pattern, flags, choice, pieces..., subjects)
#                                      the same for each of a list of subjects, as
#                                      substitute_all answers
#   check_replacement(pattern, flags, groups...)
#                                      compiles the pattern and looks for each group ("C<number>"
#                                      or "c<name>") in it: an empty list when all is well, else
#                                      ("pattern", the error) or ("group", the group missing)
#
# A replacement comes as pieces, one text each, and is never compiled: "T<text>" literal text,
# "C<number>" a group (0 the whole match), "c<name>" a named group, "N<add>:<width>:" and a
# group, that group read as a whole number with add added and zero-padded to width digits, and
# "M<letter>" a case marker (U, L, E, u, l as in Perl's own replacement text).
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
    # Named groups are read through a module loaded on first use: load it now.
    'a' =~ /(?<group>a)/ and my $named = $+{group};
    return 1;
}

sub execute_perl {
    my ($program) = @_;
    return inside(sub { evaluated($program); return printed() });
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

# ---- Replacements: put together from their pieces, never compiled ----

# Patterns as compiled with their flags; like bodies, only the latest few are kept. Call inside
# only: a pattern is user code.
my %patterns;
my $patterns_kept = 32;

sub compiled_pattern {
    my ($pattern, $flags) = @_;
    my $key = "$flags/$pattern";
    return $patterns{$key} if $patterns{$key};
    %patterns = () if keys %patterns >= $patterns_kept;
    return $patterns{$key} = $flags eq 'i' ? qr/$pattern/i : qr/$pattern/;
}

# The pieces of a replacement made ready to put together: each [kind, group number, group
# name, add, width, the group as written]; "literal" holds the whole text when the pieces are
# plain text alone, "named" whether a piece reads a named group, and "parts", when the pieces
# are only text and numbered groups, each text as it is and each group as a reference to its
# number.
sub plan_of {
    my (@pieces, @parts);
    my ($literal, $named, $plain) = ('', 0, 1);
    for my $code (@_) {
        my ($kind, $value) = (substr($code, 0, 1), substr($code, 1));
        my ($add, $width) = (0, 0);
        ($add, $width, $value) = split /:/, $value, 3 if $kind eq 'N';
        $value = $code if $kind eq 'C' || $kind eq 'c';
        if ($kind eq 'N' || $kind eq 'C' || $kind eq 'c') {
            my ($by, $group) = (substr($value, 0, 1), substr($value, 1));
            $named ||= $by eq 'c';
            push @pieces, [$kind eq 'N' ? 'N' : 'C', $by eq 'C' ? $group : undef, $by eq 'c' ? $group : undef,
                           $add, $width, $group];
        } else {
            push @pieces, [$kind, $value];
        }
        $literal = undef unless $kind eq 'T';
        $literal .= $value if defined $literal;
        $plain &&= $kind eq 'T' || ($kind eq 'C' && defined $pieces[-1][1]);
        push @parts, $kind eq 'T' ? $value : \(0 + $pieces[-1][1]) if $plain;
    }
    return { pieces => \@pieces, literal => $literal, named => $named, parts => $plain ? \@parts : undef };
}

# A group read as a whole number, with its piece's sum and padding; dies when it holds none.
sub number_text {
    my ($value, $piece) = @_;
    die sprintf(qq{group %s holds "%s", which is no whole number\n}, $piece->[5], $value)
        unless $value =~ /\A[+-]?[0-9]{1,18}\z/;
    return sprintf '%0*d', $piece->[4], $value + $piece->[3];
}

# The text of the current match's replacement. The groups are read before anything else
# matches, which would make them another match's.
sub match_text {
    my ($plan) = @_;
    my @groups = ($&, @{^CAPTURE});
    my %names = $plan->{named} ? %+ : ();
    my ($mode, $next, $text) = ('', '', '');
    for my $piece (@{ $plan->{pieces} }) {
        my $kind = $piece->[0];
        if ($kind eq 'M') {
            my $marker = $piece->[1];
            if ($marker eq 'u' || $marker eq 'l') { $next = $marker }
            else { $mode = $marker eq 'E' ? '' : $marker }
            next;
        }
        my $part = $piece->[1];
        if ($kind ne 'T') {
            $part = defined $piece->[1] ? $groups[$piece->[1]] : $names{ $piece->[2] };
            $part = '' unless defined $part;
            $part = number_text($part, $piece) if $kind eq 'N';
        }
        $part = $mode eq 'U' ? uc $part : $mode eq 'L' ? lc $part : $part;
        if ($next ne '' && $part ne '') {
            $part = $next eq 'u' ? ucfirst $part : lcfirst $part;
            $next = '';
        }
        $text .= $part;
    }
    return $text;
}

# The first and last index (from 0) of the matches the choice replaces.
sub chosen_range {
    my ($choice, $subject, $re) = @_;
    return (0, 9**9**9) if $choice eq 'a';
    my ($kind, $count) = (substr($choice, 0, 1), substr($choice, 1));
    return (0, $count - 1) if $kind eq 'L' && $count > 0;
    my $matches = () = $subject =~ /$re/g;
    return ($matches + $count, $matches - 1) if $kind eq 'L';
    my $index = $count > 0 ? $count - 1 : $matches + $count;
    return $index < 0 ? (1, 0) : ($index, $index);
}

sub replaced {
    my ($subject, $re, $choice, $plan) = @_;
    if ($choice eq 'a' && defined $plan->{literal}) {
        my $literal = $plan->{literal};
        $subject =~ s/$re/$literal/g;
        return $subject;
    }
    my ($first, $last) = chosen_range($choice, $subject, $re);
    my $index = -1;
    $subject =~ s/$re/++$index >= $first && $index <= $last ? match_text($plan) : $&/ge;
    return $subject;
}

sub replace {
    my $subject = pop;
    my ($pattern, $flags, $choice, @pieces) = @_;
    return inside(sub { replaced($subject, compiled_pattern($pattern, $flags), $choice, plan_of(@pieces)) });
}

# Adds to `results` each subject after the last it holds, replaced. Every match, the commonest
# choice, is replaced in the loop itself, and a replacement of text and numbered groups alone is
# put together there: a sub called per subject or per match would cost as much as the
# substitution.
sub replace_rows {
    my ($subjects, $results, $re, $choice, $plan) = @_;
    my @rows = scalar(@$results) .. $#$subjects;
    if ($choice ne 'a') {
        push @$results, replaced($subjects->[$_], $re, $choice, $plan) for @rows;
        return;
    }
    my ($literal, $parts) = @$plan{qw(literal parts)};
    for my $row (@rows) {
        my $text = $subjects->[$row];
        if (defined $literal) { $text =~ s/$re/$literal/g }
        elsif ($parts) { $text =~ s/$re/join '', map { ref($_) ? ($$_ ? ${^CAPTURE}[$$_ - 1] : $&) \/\/ '' : $_ } @$parts/ge }
        else { $text =~ s/$re/match_text($plan)/ge }
        push @$results, $text;
    }
}

# As substitute_all: one eval covers the rows up to the first that dies.
sub replace_all {
    my $subjects = pop;
    my ($pattern, $flags, $choice, @pieces) = @_;
    return inside(sub {
        my $re = compiled_pattern($pattern, $flags);
        my $plan = plan_of(@pieces);
        my @results;
        while (@results < @$subjects) {
            my $done = eval {
                replace_rows($subjects, \@results, $re, $choice, $plan);
                1;
            };
            last if $done;
            push @results, [error_text($@)];
        }
        return \@results;
    });
}

sub check_replacement {
    my ($pattern, $flags, @groups) = @_;
    return inside(sub {
        my $re = eval { compiled_pattern($pattern, $flags) };
        return ['pattern', error_text($@)] unless $re;
        # An empty first branch matches any text at once, and the match then knows every group.
        '' =~ /|$re/;
        my $count = $#+;
        my %names = map { $_ => 1 } re::regnames(1);
        for my $group (@groups) {
            my ($by, $ref) = (substr($group, 0, 1), substr($group, 1));
            return ['group', $ref] if $by eq 'C' ? $ref > $count : !$names{$ref};
        }
        return [];
    });
}

1;
