#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A class folder on a real Samba share, for the share's test and for trying the recipe by hand.
#
#   samba_share.sh start DIR [OWNER_PID]
#   samba_share.sh stop DIR
#
# start serves DIR/server/class from an smbd of its own on a free port of 127.0.0.1, with every
# file of that smbd (configuration, accounts, locks, logs) under DIR, and mounts the share twice
# through smbnetfs (FUSE): once as the teachers' account and once as the students' account.
# It prints
#   teacher=<the class folder as the teacher's computer sees it>
#   student=<the class folder as a station sees it>
#   server=<the class folder on the server's own disk>
#   port=<smbd's port>
# Its exit status is 0 when the share is ready, 77 when this machine cannot run it (the reason is
# printed), anything else when the set-up failed (the log's tail is printed). A watchdog stops
# everything once OWNER_PID is gone, so a killed test leaves no server or mount behind.
#
# The accounts and groups exist only for this smbd: they come from passwd and group files
# under DIR through nss_wrapper, so the machine's own accounts and Samba set-up stay untouched.
# smbd needs root to act as the two accounts, so the share runs only for root.
#
# The rights are those a school would give (see the README):
#   class/                 teachers rwx, students r-x; new files: teachers rw, students r
#   class/inbox, progress  teachers rwx, students -wx (create, never list or read)
#   class/aside            teachers only
# each folder setgid to the teachers' group, with default ACLs that decide new files' rights.
set -uo pipefail
PATH=$PATH:/usr/sbin:/sbin
# A reader of this script's output that goes away must not stop it halfway through a cleanup.
trap '' PIPE

readonly teacher_account=teacher1 student_account=student1
readonly teachers_group=zachet-teachers students_group=zachet-students
readonly teacher_uid=61001 student_uid=61002 teachers_gid=61010 students_gid=61011
readonly start_timeout=30 mount_timeout=30 stop_timeout=20

usage() {
    echo "usage: $0 start DIR [OWNER_PID] | stop DIR" >&2
    exit 2
}

skip() {
    echo "$*"
    stop_all
    exit 77
}

fail() {
    # Everything is stopped first, so that a reader who goes away cannot leave it running.
    stop_all
    echo "$*" >&2
    for log in "$dir"/log/*; do
        [ -f "$log" ] && { echo "--- $log" >&2; tail -n 30 "$log" >&2; }
    done
    exit 1
}

find_nss_wrapper() {
    local candidate
    for candidate in /usr/lib/*/libnss_wrapper.so /usr/lib/libnss_wrapper.so /usr/lib64/libnss_wrapper.so; do
        [ -f "$candidate" ] && { echo "$candidate"; return 0; }
    done
    return 1
}

# Runs a command with the accounts of this share only.
as_share_host() {
    LD_PRELOAD="$nss_wrapper" NSS_WRAPPER_PASSWD="$dir/etc/passwd" NSS_WRAPPER_GROUP="$dir/etc/group" "$@"
}

check_prerequisites() {
    [ "$(id -u)" -eq 0 ] || skip "smbd needs root to act as the teachers' and the students' accounts"
    smbd=$(command -v smbd || echo /usr/sbin/smbd)
    [ -x "$smbd" ] || skip "smbd is not installed (Debian package samba)"
    smbpasswd=$(command -v smbpasswd || echo /usr/bin/smbpasswd)
    [ -x "$smbpasswd" ] || skip "smbpasswd is not installed (Debian package samba-common-bin)"
    command -v smbnetfs >/dev/null || skip "smbnetfs is not installed (Debian package smbnetfs)"
    command -v setfacl >/dev/null || skip "setfacl is not installed (Debian package acl)"
    nss_wrapper=$(find_nss_wrapper) || skip "nss_wrapper is not installed (Debian package libnss-wrapper)"
    [ -c /dev/fuse ] || skip "/dev/fuse is missing"
    [ -r /dev/fuse ] && [ -w /dev/fuse ] || skip "/dev/fuse cannot be opened"
}

write_accounts() {
    mkdir -p "$dir/etc"
    cat >"$dir/etc/passwd" <<EOF
root:x:0:0:root:/root:/bin/false
nobody:x:65534:65534:nobody:/nonexistent:/bin/false
$teacher_account:x:$teacher_uid:$teachers_gid:teacher:/nonexistent:/bin/false
$student_account:x:$student_uid:$students_gid:student:/nonexistent:/bin/false
EOF
    cat >"$dir/etc/group" <<EOF
root:x:0:
nogroup:x:65534:
$teachers_group:x:$teachers_gid:$teacher_account
$students_group:x:$students_gid:$student_account
EOF
}

write_server_config() {
    mkdir -p "$dir"/{private,lock,state,cache,pid,ncalrpc,binddns,log}
    chmod 700 "$dir/private"
    cat >"$dir/etc/smb.conf" <<EOF
[global]
    server role = standalone server
    netbios name = ZACHETCLASS
    workgroup = WORKGROUP
    interfaces = 127.0.0.1
    bind interfaces only = yes
    smb ports = $port
    disable netbios = yes
    security = user
    map to guest = never
    passdb backend = tdbsam:$dir/private/passdb.tdb
    private dir = $dir/private
    lock directory = $dir/lock
    state directory = $dir/state
    cache directory = $dir/cache
    pid directory = $dir/pid
    ncalrpc dir = $dir/ncalrpc
    binddns dir = $dir/binddns
    usershare path =
    log file = $dir/log/smbd.log
    max log size = 0
    log level = 1
    load printers = no
    printcap name = /dev/null
    disable spoolss = yes
    rpc start on demand helpers = no

[class]
    path = $dir/server/class
    read only = no
    valid users = @$teachers_group @$students_group
    # New files take their rights from the folder's default ACLs, not from Samba's masks.
    inherit acls = yes
    create mask = 0666
    directory mask = 0777
    # Names are matched exactly, so smbd never has to list a folder to find a name in it: the
    # students may not list inbox/ and progress/.
    case sensitive = yes
    preserve case = yes
    short preserve case = yes
    # No DOS attributes kept in extended attributes: the rights are the folder's ACLs alone.
    store dos attributes = no
    map archive = no
    map hidden = no
    map system = no
    map readonly = no
    strict sync = yes
EOF
}

# The class folder as the school's administrator lays it on the server. Each folder's ACLs are
# set whole (--set), so that nothing is inherited from the folder above.
lay_class_folder() {
    local class="$dir/server/class" sub
    # smbd enters the share as the accounts, so they must pass through the folders above it.
    chmod 711 "$dir" "$dir/server"
    install -d -m 2770 -o root -g "$teachers_gid" "$class" || return 1
    setfacl --set "u::rwx,g::rwx,g:$students_gid:r-x,o::---" "$class" || return 1
    setfacl -d --set "u::rwx,g::rwx,g:$students_gid:r-x,o::---" "$class" || return 1
    for sub in inbox progress aside; do
        install -d -m 2770 -o root -g "$teachers_gid" "$class/$sub" || return 1
        setfacl -d --set "u::rwx,g::rwx,o::---" "$class/$sub" || return 1
    done
    for sub in inbox progress; do
        setfacl --set "u::rwx,g::rwx,g:$students_gid:-wx,o::---" "$class/$sub" || return 1
    done
    setfacl --set "u::rwx,g::rwx,o::---" "$class/aside" || return 1
}

add_account() {
    local name=$1 password=$2
    printf '%s\n%s\n' "$password" "$password" |
        as_share_host timeout "$start_timeout" "$smbpasswd" -c "$dir/etc/smb.conf" -s -a "$name" \
            >>"$dir/log/smbpasswd.log" 2>&1
}

# A port of no socket of this machine, listening or not.
free_port() {
    local candidate hex tries
    for tries in $(seq 1 200); do
        candidate=$((20000 + RANDOM % 40000))
        hex=$(printf ':%04X ' "$candidate")
        if ! grep -qi -- "$hex" /proc/net/tcp /proc/net/tcp6 2>/dev/null; then
            echo "$candidate"
            return 0
        fi
    done
    return 1
}

# Whether the process runs (a child that ended stays a zombie until this script reaps it).
runs() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) && [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}

# Whether smbd itself listens on the port, not some other program that took it meanwhile.
smbd_listens() {
    local pid=$1 hex inode
    hex=$(printf '%04X' "$port")
    for inode in $(awk -v port=":$hex" '$2 ~ port "$" && $4 == "0A" { print $10 }' /proc/net/tcp); do
        ls -l "/proc/$pid/fd" 2>/dev/null | grep -q "socket:\[$inode\]" && return 0
    done
    return 1
}

# smbd on a free port; a port taken between the choice and smbd's start means another one.
start_server() {
    local attempt pid waited
    for attempt in 1 2 3; do
        port=$(free_port) || fail "no free port on 127.0.0.1"
        write_server_config
        # A plain command (not a function) in the background, so that $! is smbd itself.
        LD_PRELOAD="$nss_wrapper" NSS_WRAPPER_PASSWD="$dir/etc/passwd" \
            NSS_WRAPPER_GROUP="$dir/etc/group" \
            setsid "$smbd" --foreground --no-process-group -s "$dir/etc/smb.conf" -l "$dir/log" \
            </dev/null >>"$dir/log/smbd.out" 2>&1 &
        pid=$!
        echo "$pid" >"$dir/run/smbd.pid"
        waited=0
        while runs "$pid" && ! smbd_listens "$pid"; do
            [ $waited -lt $((start_timeout * 10)) ] ||
                fail "smbd did not listen on port $port within ${start_timeout}s"
            sleep 0.1
            waited=$((waited + 1))
        done
        runs "$pid" && return 0
        wait "$pid" 2>/dev/null
        rm -f "$dir/run/smbd.pid"
    done
    fail "smbd stopped at its start"
}

# One smbnetfs mount that reaches the share as the given account.
mount_as() {
    local who=$1 account=$2 password=$3
    local home="$dir/client-$who" mnt="$dir/mnt-$who"
    mkdir -p "$home/.smb" "$home"/{lock,state,cache,private,pid,ncalrpc} "$mnt"
    chmod 700 "$home"
    # libsmbclient reads this instead of the system's smb.conf, so it keeps its caches here too.
    cat >"$home/.smb/smb.conf" <<EOF
[global]
    client min protocol = SMB2_02
    lock directory = $home/lock
    state directory = $home/state
    cache directory = $home/cache
    private dir = $home/private
    pid directory = $home/pid
    ncalrpc dir = $home/ncalrpc
    disable netbios = yes
EOF
    cat >"$home/.smb/smbnetfs.conf" <<EOF
auth "127.0.0.1" "$account" "$password"
smb_query_browsers "false"
use_libsecret "false"
smb_timeout 10000
reply_timeout 15
max_retry_count 1
neg_cache_timeout 100
stat_workaround_depth 0
log_file "$dir/log/smbnetfs-$who.log"
EOF
    # (neg_cache "false" hangs smbnetfs 0.6.3 at start; a short negative cache does the same job.)
    chmod 600 "$home/.smb/smbnetfs.conf"
    HOME="$home" setsid smbnetfs "$mnt" -f -o "config=$home/.smb/smbnetfs.conf" \
        </dev/null >>"$dir/log/smbnetfs-$who.out" 2>&1 &
    echo $! >"$dir/run/smbnetfs-$who.pid"
    local waited=0
    until mountpoint -q "$mnt"; do
        if ! kill -0 "$(cat "$dir/run/smbnetfs-$who.pid")" 2>/dev/null; then
            if grep -qiE "permission denied|operation not permitted|fuse: " "$dir/log/smbnetfs-$who.out"; then
                skip "mounting FUSE is not permitted here: $(tr '\n' ' ' <"$dir/log/smbnetfs-$who.out")"
            fi
            fail "smbnetfs stopped before mounting"
        fi
        [ $waited -lt $((mount_timeout * 10)) ] || fail "smbnetfs did not mount within ${mount_timeout}s"
        sleep 0.1
        waited=$((waited + 1))
    done
    # smbnetfs takes the port in the host's name. The first look at the share logs in; a refusal
    # here means the accounts or the rights are wrong.
    timeout "$mount_timeout" ls "$mnt/127.0.0.1:$port/class" >/dev/null 2>>"$dir/log/smbnetfs-$who.out" ||
        fail "the share cannot be read as $account through smbnetfs"
}

# Whether a process of the group still runs; a zombie waits only for its parent to reap it.
group_runs() {
    ps -e -o pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/ { found = 1 } END { exit !found }'
}

stop_group() {
    local pidfile=$1 pid waited=0
    [ -f "$pidfile" ] || return 0
    pid=$(cat "$pidfile")
    # Each daemon was started in a session of its own, so its process group is exactly it and
    # the children it forked.
    kill -TERM -- "-$pid" 2>/dev/null
    while group_runs "$pid" && [ $waited -lt $((stop_timeout * 10)) ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    kill -KILL -- "-$pid" 2>/dev/null
    rm -f "$pidfile"
}

unmount() {
    local mnt=$1
    mountpoint -q "$mnt" 2>/dev/null || return 0
    timeout "$stop_timeout" umount "$mnt" 2>/dev/null || umount -l "$mnt" 2>/dev/null
}

stop_all() {
    local who
    for who in student teacher; do
        unmount "$dir/mnt-$who"
        stop_group "$dir/run/smbnetfs-$who.pid"
    done
    stop_group "$dir/run/smbd.pid"
    if [ -z "${ZACHET_SHARE_WATCHDOG:-}" ] && [ -f "$dir/run/watchdog.pid" ]; then
        kill -TERM "$(cat "$dir/run/watchdog.pid")" 2>/dev/null
    fi
    rm -f "$dir/run/watchdog.pid"
}

start_watchdog() {
    local owner=$1
    ZACHET_SHARE_WATCHDOG=1 setsid bash -c '
        owner=$1 script=$2 dir=$3
        while kill -0 "$owner" 2>/dev/null; do sleep 1; done
        exec bash "$script" stop "$dir"' watchdog "$owner" "$0" "$dir" </dev/null >/dev/null 2>&1 &
    echo $! >"$dir/run/watchdog.pid"
}

[ $# -ge 2 ] || usage
command=$1
dir=$(realpath -m "$2")
case "$command" in
    start)
        check_prerequisites
        mkdir -p "$dir/run" "$dir/log" "$dir/server"
        [ $# -ge 3 ] && start_watchdog "$3"
        port=445  # for smbpasswd, which reads only where the accounts are; smbd gets its own
        teacher_password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
        student_password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
        write_accounts
        write_server_config
        lay_class_folder 2>>"$dir/log/setfacl.log" ||
            skip "the temporary folder's file system does not take POSIX ACLs: $(tail -n 1 "$dir/log/setfacl.log")"
        add_account "$teacher_account" "$teacher_password" || fail "smbpasswd could not add $teacher_account"
        add_account "$student_account" "$student_password" || fail "smbpasswd could not add $student_account"
        start_server
        mount_as teacher "$teacher_account" "$teacher_password"
        mount_as student "$student_account" "$student_password"
        echo "teacher=$dir/mnt-teacher/127.0.0.1:$port/class"
        echo "student=$dir/mnt-student/127.0.0.1:$port/class"
        echo "server=$dir/server/class"
        echo "port=$port"
        ;;
    stop)
        stop_all
        ;;
    *) usage ;;
esac
