#!/usr/bin/perl
# The two processes that hold a command run in the Debian 13 root
# (in_debian13 in debian13.sh) so that whatever it starts ends with it:
#
#   first_process.pl outside COMMAND...  on this machine, in a new PID namespace's
#                                        parent: runs COMMAND, the namespace's first
#                                        process, as its child
#   first_process.pl first COMMAND...    that first process, inside the root: mounts
#                                        the namespace's own /proc, runs COMMAND
#
# When a PID namespace's first process ends, the kernel ends every other
# process in it, however it was started and in whatever process group or
# session (browsers make their own): so the command runs as the first
# process's child, and the first process ends as soon as the command has.
# Each of the two passes TERM, INT and HUP on to its child, so that a
# command reached by a signal before still is; the signals it ignored when
# it started stay ignored in the command. A command that has not ended
# within ten seconds of such a signal goes with the namespace. And each
# ends as its child did: with its exit status, or by the same signal, which
# the first process cannot do itself (a namespace's first process is not
# ended by a signal it has no handler for): it writes the signal's number
# to the outside one, through the pipe named by SOUNDSIZE_FIRST_REPORT_FD.
use strict;
use warnings;
use Config;
use Fcntl qw(F_GETFD F_SETFD FD_CLOEXEC);
use POSIX qw(:sys_wait_h);

my ($role, @command) = @ARGV;
die "first_process.pl: outside or first, then a command\n"
    unless defined $role && ($role eq 'outside' || $role eq 'first') && @command;

my @passed_on = qw(TERM INT HUP);
# The dispositions found at the start, as the command is to have them.
my %ignored = map { $_ => (defined $SIG{$_} && $SIG{$_} eq 'IGNORE') } @passed_on;
my $child;
for my $signal (grep { !$ignored{$_} } @passed_on) {
    $SIG{$signal} = sub {
        kill $signal, $child if $child;
        alarm 10 if $role eq 'first';
    };
}
# The command did not end within ten seconds of the signal: it ends with
# the namespace, as if killed.
$SIG{ALRM} = sub { finish(0, 9) };

my ($report_in, $report_out);
if ($role eq 'outside') {
    pipe($report_in, $report_out) or die "first_process.pl: no pipe: $!\n";
    fcntl($report_out, F_SETFD, fcntl($report_out, F_GETFD, 0) & ~FD_CLOEXEC);
    $ENV{SOUNDSIZE_FIRST_REPORT_FD} = fileno($report_out);
} else {
    my $fd = delete $ENV{SOUNDSIZE_FIRST_REPORT_FD};
    open($report_out, '>&=', $fd) or die "first_process.pl: no report pipe ($fd): $!\n";
    # The command does not inherit it.
    fcntl($report_out, F_SETFD, fcntl($report_out, F_GETFD, 0) | FD_CLOEXEC);
    system('/bin/mount', '-t', 'proc', 'proc', '/proc') == 0 or die "first_process.pl: could not mount /proc\n";
}

$child = fork // die "first_process.pl: could not start $command[0]: $!\n";
if ($child == 0) {
    $SIG{$_} = $ignored{$_} ? 'IGNORE' : 'DEFAULT' for @passed_on;
    exec { $command[0] } @command or die "first_process.pl: could not run $command[0]: $!\n";
}
close $report_out if $role eq 'outside';
# The first process is every orphan's parent in its namespace too: it
# collects each, until the command's own status comes.
my $status;
for (;;) {
    my $ended = waitpid(-1, 0);
    if ($ended == $child) {
        $status = $?;
        last;
    }
    die "first_process.pl: lost its child: $!\n" if $ended == -1;
}
if (WIFSIGNALED($status)) {
    finish(0, WTERMSIG($status));
}
finish(WEXITSTATUS($status), 0);

# Ends with the exit status, or by the signal: the outside one by the signal
# that the first reported, if any.
sub finish {
    my ($exit_status, $signal) = @_;
    if ($role eq 'first') {
        if ($signal) {
            syswrite $report_out, "$signal\n";
            POSIX::_exit(128 + $signal);
        }
        POSIX::_exit($exit_status);
    }
    if (!$signal && $exit_status > 128) {
        my $reported = <$report_in>;
        $signal = $1 if defined $reported && $reported =~ /^(\d+)$/;
    }
    if ($signal) {
        my $name = (split ' ', $Config{sig_name})[$signal];
        local $SIG{$name} = 'DEFAULT' if defined $name && $name ne 'ZERO';
        POSIX::sigprocmask(POSIX::SIG_UNBLOCK(), POSIX::SigSet->new($signal));
        kill $signal, $$;
        POSIX::_exit(128 + $signal);
    }
    POSIX::_exit($exit_status);
}
