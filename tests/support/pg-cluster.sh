#!/usr/bin/env bash
# start DIR [durable] | restart DIR | stop DIR | crash DIR | resume DIR [durable]: a throw-away PostgreSQL cluster in DIR, reachable only through
# the unix socket in DIR/sock. It skips flushing to disk unless started durable (as a real
# server runs, for the benchmarks). initdb and postgres refuse to run as root, so as root they run as the
# postgres user in a folder it owns.
set -euo pipefail
action=$1
dir=$2
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$bindir" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

durability="-c fsync=off"
if [ "${3:-}" = durable ]; then durability="-c fsync=on -c synchronous_commit=on"; fi

server_options() {
    echo "-c listen_addresses='' -c unix_socket_directories='$dir/sock' $durability -c max_connections=200"
}

case "$action" in
start)
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    mkdir -p "$dir/sock"
    if [ "$(id -u)" -eq 0 ]; then chown -R postgres:postgres "$dir"; fi
    as_owner "$bindir/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
        || { cat "$dir/initdb.log" >&2; exit 1; }
    # One role must give its password, so that tests can see a wrong password refused.
    sed -i '1i local all tessarin_secret scram-sha-256' "$dir/data/pg_hba.conf"
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
        -o "$(server_options)" start \
        || { cat "$dir/server.log" >&2; exit 1; }
    ;;
restart)
    # Ends every connection of the cluster, as a server restart does.
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -m fast \
        -o "$(server_options)" restart >/dev/null
    ;;
crash)
    # Stops the server at once, without a checkpoint, as a power cut leaves it.
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
    ;;
resume)
    # Starts a crashed cluster again: it recovers from its log.
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
        -o "$(server_options)" start >/dev/null
    ;;
stop)
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    fi
    ;;
*)
    echo "usage: $0 start|restart|stop|crash|resume DIR" >&2
    exit 2
    ;;
esac
