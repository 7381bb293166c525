#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A computer room of network namespaces for the server class tests. Every namespace of a room is
# named PREFIX-..., PREFIX being "zt" and the test's pid (then anything), so that the leftovers of
# a test that died are recognised and swept at the next start while a parallel run's stay.
#
#   netns_room.sh sweep                    removes the rooms of tests that are no longer running
#   netns_room.sh up PREFIX STATIONS       PREFIX-srv (bridge br0, 10.77.0.1/16), PREFIX-t (the
#                                          teacher, 10.77.0.2) and PREFIX-s1..STATIONS (10.77.1.K),
#                                          each joined to the bridge by a veth pair
#   netns_room.sh run PREFIX NAME PROGRAM [ARGUMENTS...]
#                                          runs PROGRAM in PREFIX-NAME (the same process: a kill
#                                          of its pid reaches PROGRAM)
#   netns_room.sh cut PREFIX NAME PORT [replies]
#                                          drops every TCP packet to or from PORT in PREFIX-NAME,
#                                          or with "replies" only those from PORT, so that what
#                                          is sent arrives and its answer never comes back
#   netns_room.sh mend PREFIX NAME         lifts the cut
#   netns_room.sh slow PREFIX NAME DELAY JITTER DIR
#                                          moves PREFIX-NAME's link onto a VDE cable through
#                                          wirefilter (DELAY+-JITTER ms each way), its sockets in DIR
#   netns_room.sh retime PREFIX NAME DELAY JITTER DIR
#                                          changes the delay of a slowed link, its connections kept
#   netns_room.sh down PREFIX              ends every process left in the room and removes it
set -euo pipefail
export PATH=$PATH:/usr/sbin:/sbin

readonly subnet=10.77
readonly attempts=200  # for each wait below, 200 x 50 ms

fail() {
    echo "netns_room.sh: $*" >&2
    exit 1
}

in_ns() {
    local ns=$1
    shift
    ip netns exec "$ns" "$@"
}

namespaces_of() {
    ip netns list | awk '{print $1}' | grep -E "^$1-" || true
}

# Ends the processes in a namespace, except this script and its caller (which may live there).
end_processes() {
    local ns=$1 pid
    for pid in $(ip netns pids "$ns" 2>/dev/null || true); do
        if [ "$pid" != $$ ] && [ "$pid" != "$PPID" ]; then
            kill -9 "$pid" 2>/dev/null || true
        fi
    done
}

remove_room() {
    local ns
    for ns in $(namespaces_of "$1"); do
        end_processes "$ns"
        ip netns del "$ns" 2>/dev/null || true
    done
}

wait_for() {
    local n
    for ((n = 0; n < attempts; n++)); do
        if "$@"; then
            return 0
        fi
        sleep 0.05
    done
    return 1
}

join_bridge() {
    local prefix=$1 name=$2 address=$3 veth=$4
    ip netns add "$prefix-$name"
    in_ns "$prefix-$name" ip link set lo up
    ip -n "$prefix-srv" link add "$veth" type veth peer name eth0 netns "$prefix-$name"
    ip -n "$prefix-srv" link set "$veth" master br0 up
    ip -n "$prefix-$name" addr add "$address/16" dev eth0
    ip -n "$prefix-$name" link set eth0 up
}

up() {
    local prefix=$1 stations=$2 k
    [[ "$prefix" =~ ^zt[0-9]+(-[a-z0-9]+)*$ ]] || fail "a room's prefix is zt, a pid and parts: $prefix"
    [[ "$stations" =~ ^[0-9]+$ ]] && [ "$stations" -le 250 ] || fail "1 to 250 stations: $stations"
    ip netns add "$prefix-srv"
    in_ns "$prefix-srv" ip link set lo up
    ip -n "$prefix-srv" link add br0 type bridge
    ip -n "$prefix-srv" addr add "$subnet.0.1/16" dev br0
    ip -n "$prefix-srv" link set br0 up
    join_bridge "$prefix" t "$subnet.0.2" vt
    for ((k = 1; k <= stations; k++)); do
        join_bridge "$prefix" "s$k" "$subnet.1.$k" "v$k"
    done
}

cut() {
    local ns=$1-$2 port=$3 which=${4:-both} out
    [[ "$port" =~ ^[0-9]+$ ]] || fail "a port: $port"
    case "$which" in
        both) out="tcp dport $port drop;" ;;
        replies) out="" ;;
        *) fail "cut: both ways or replies: $which" ;;
    esac
    in_ns "$ns" nft -f - <<RULES
table inet zachet_cut {
    chain out { type filter hook output priority 0; $out }
    chain in { type filter hook input priority 0; tcp sport $port drop; }
}
RULES
}

mend() {
    in_ns "$1-$2" nft delete table inet zachet_cut
}

slow() {
    local prefix=$1 name=$2 delay=$3 jitter=$4 dir=$5 ns=$1-$2
    [[ "$delay" =~ ^[0-9]+$ && "$jitter" =~ ^[0-9]+$ ]] || fail "delay and jitter in ms"
    mkdir -p "$dir"
    # One switch on the server's side, its tap on the bridge, for every slowed station.
    if [ ! -e "$dir/hub.pid" ]; then
        ip -n "$prefix-srv" tuntap add dev vde mode tap
        ip -n "$prefix-srv" link set vde master br0 up
        # A port for each of up to 250 stations and the teacher (32 by default).
        in_ns "$prefix-srv" vde_switch -t vde -n 260 -s "$dir/hub" --daemon --pidfile "$dir/hub.pid"
        wait_for test -S "$dir/hub/ctl" || fail "the server's VDE switch did not start"
    fi
    local address
    address=$(ip -n "$ns" -4 -o addr show dev eth0 | awk '{print $4}')
    [ -n "$address" ] || fail "$ns has no address on eth0"
    ip -n "$ns" link del eth0
    ip -n "$ns" tuntap add dev tap0 mode tap
    ip -n "$ns" addr add "$address" dev tap0
    ip -n "$ns" link set tap0 up
    in_ns "$ns" vde_switch -t tap0 -s "$dir/$name" --daemon --pidfile "$dir/$name.pid"
    wait_for test -S "$dir/$name/ctl" || fail "$ns's VDE switch did not start"
    # It goes to the background once plugged in at both ends.
    in_ns "$ns" timeout 20 wirefilter -v "$dir/$name:$dir/hub" -d "$delay+$jitter" --daemon \
        --pidfile "$dir/$name-wire.pid" -M "$dir/$name-wire.mgmt"
    wait_for test -S "$dir/$name-wire.mgmt" || fail "$ns's wirefilter did not start"
}

# wirefilter takes commands on its management socket and answers "1000 Success".
retime() {
    local name=$2 delay=$3 jitter=$4 dir=$5 answer
    [[ "$delay" =~ ^[0-9]+$ && "$jitter" =~ ^[0-9]+$ ]] || fail "delay and jitter in ms"
    answer=$(perl -MIO::Socket::UNIX -e '
        my $s = IO::Socket::UNIX->new(Peer => $ARGV[0]) or die "$ARGV[0]: $!\n";
        print $s "delay $ARGV[1]\n";
        $s->shutdown(1);
        local $/;
        print <$s>;' "$dir/$name-wire.mgmt" "$delay+$jitter")
    [[ "$answer" == *"1000 Success"* ]] || fail "wirefilter refused the delay: $answer"
}

sweep() {
    local ns pid
    for ns in $(ip netns list | awk '{print $1}' | grep -E '^zt[0-9]+-' || true); do
        pid=${ns#zt}
        pid=${pid%%-*}
        if ! kill -0 "$pid" 2>/dev/null; then
            end_processes "$ns"
            ip netns del "$ns" 2>/dev/null || true
        fi
    done
}

command=${1:-}
shift || true
case "$command" in
    sweep) sweep ;;
    up) [ $# -eq 2 ] || fail "up PREFIX STATIONS"; up "$@" ;;
    run) [ $# -ge 3 ] || fail "run PREFIX NAME PROGRAM [ARGUMENTS...]"
        ns=$1-$2
        shift 2
        exec ip netns exec "$ns" "$@" ;;
    cut) [ $# -eq 3 ] || [ $# -eq 4 ] || fail "cut PREFIX NAME PORT [replies]"; cut "$@" ;;
    mend) [ $# -eq 2 ] || fail "mend PREFIX NAME"; mend "$@" ;;
    slow) [ $# -eq 5 ] || fail "slow PREFIX NAME DELAY JITTER DIR"; slow "$@" ;;
    retime) [ $# -eq 5 ] || fail "retime PREFIX NAME DELAY JITTER DIR"; retime "$@" ;;
    down) [ $# -eq 1 ] || fail "down PREFIX"; remove_room "$1" ;;
    *) fail "sweep | up | run | cut | mend | slow | retime | down" ;;
esac
