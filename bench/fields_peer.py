#!/usr/bin/python3
"""atacor-fields against exactextract (a benchmark, not a test): the mean
annual ETp of every parcel of a GeoPackage, whole processes taken in turn.
The parcels are drawn as fields_bench draws them (rectangles of 1 to 40 ha
over the central valley, 1 to 10 vertices a side) and written twice: in
WGS 84 degrees and in UTM zone 19 S, the raster's system (exactextract does
not reproject). Runs, each --runs times, one after the other:
  exactextract -r etp:MODETP.tif -p parcels-utm.gpkg -f rol -s mean(etp)
  atacor-fields --data DIR REGION parcels-utm.gpkg --id rol   (the same file)
  atacor-fields --data DIR REGION parcels.gpkg --id rol       (degrees, which
                                                               exactextract cannot take)
and prints each one's median wall time and peak memory, the ratio of the
medians, and how many fields' annual means differ from exactextract's by
more than 0.5 %. --cpu N holds every process to that processor (taskset):
atacor-fields then answers on one lane; without it, on up to four. With
--parallel N exactextract runs its parallel strategy on N threads
(--strategy raster-parallel, in a build with TBB).
Usage: fields_peer.py --fields PROGRAM --exactextract PROGRAM --data DIR
                      [--region REGIONES/5_METRO] [--parcels 100000] [--runs 5] [--cpu N]
                      [--parallel N]"""
import argparse, csv, json, os, random, shutil, statistics, subprocess, sys, tempfile, time


def write_parcels(count, directory):
    """Both GeoPackages of count parcels; their paths (degrees, UTM)."""
    rng = random.Random(17)
    features = []
    for i in range(count):
        x, y = rng.uniform(-71.2, -70.5), rng.uniform(-34.2, -33.0)
        w, h = rng.uniform(0.001, 0.006), rng.uniform(0.001, 0.006)
        n = rng.randint(1, 10)
        ring = [[x + w * k / n, y] for k in range(n)]
        ring += [[x + w, y + h * k / n] for k in range(n)]
        ring += [[x + w - w * k / n, y + h] for k in range(n)]
        ring += [[x, y + h - h * k / n] for k in range(n)]
        ring.append(ring[0])
        features.append({'type': 'Feature', 'properties': {'rol': 'rol-%d' % i},
                         'geometry': {'type': 'Polygon', 'coordinates': [ring]}})
    source = os.path.join(directory, 'parcels.geojson')
    with open(source, 'w') as out:
        json.dump({'type': 'FeatureCollection', 'features': features}, out)
    degrees = os.path.join(directory, 'parcels.gpkg')
    utm = os.path.join(directory, 'parcels-utm.gpkg')
    subprocess.run(['ogr2ogr', '-f', 'GPKG', '-nln', 'parcelas', degrees, source], check=True)
    subprocess.run(['ogr2ogr', '-f', 'GPKG', '-nln', 'parcelas', '-t_srs', 'EPSG:32719', utm, degrees], check=True)
    return degrees, utm


def timed(command, cpu, stdout, directory):
    """Wall seconds and peak memory (MB, by GNU time, as this script's own
    memory would count in a forked child's) of one run of command."""
    report = os.path.join(directory, 'time.txt')
    command = ['/usr/bin/time', '-f', '%M', '-o', report] + command
    if cpu is not None:
        command = ['taskset', '-c', str(cpu)] + command
    start = time.perf_counter()
    status = subprocess.run(command, stdout=stdout, stderr=subprocess.DEVNULL).returncode
    seconds = time.perf_counter() - start
    if status != 0:
        sys.exit('fields_peer: %s failed (status %d)' % (command[0], status))
    with open(report) as f:
        return seconds, int(f.read().split()[-1]) / 1024


def annual_means(path, id_column, value_column):
    with open(path, newline='', encoding='utf-8') as f:
        return {row[id_column]: row[value_column] for row in csv.DictReader(f)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--fields', required=True)
    parser.add_argument('--exactextract', required=True)
    parser.add_argument('--data', required=True)
    parser.add_argument('--region', default='REGIONES/5_METRO')
    parser.add_argument('--parcels', type=int, default=100000)
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--cpu', type=int)
    parser.add_argument('--parallel', type=int)
    args = parser.parse_args()
    for tool in ('ogr2ogr', '/usr/bin/time', args.exactextract, args.fields):
        if not shutil.which(tool):
            sys.exit('fields_peer: %s not found' % tool)
    raster = os.path.join(args.data, 'MODETP.tif')
    with tempfile.TemporaryDirectory(prefix='fields-peer-') as directory:
        degrees, utm = write_parcels(args.parcels, directory)
        peer_csv = os.path.join(directory, 'peer.csv')
        ours_csv = os.path.join(directory, 'ours.csv')
        runs = {
            'exactextract (UTM)': [args.exactextract, '-r', 'etp:' + raster, '-p', utm, '-f', 'rol',
                                   '-s', 'mean(etp)', '-o', peer_csv] +
                                  ([] if args.parallel is None else
                                   ['--strategy', 'raster-parallel', '--threads', str(args.parallel)]),
            'atacor-fields (UTM)': [args.fields, '--data', args.data, args.region, utm, '--id', 'rol'],
            'atacor-fields (degrees)': [args.fields, '--data', args.data, args.region, degrees, '--id', 'rol'],
        }
        times = {name: [] for name in runs}
        memory = {name: 0.0 for name in runs}
        for _ in range(args.runs):
            for name, command in runs.items():
                with open(ours_csv if 'atacor' in name else os.devnull, 'w') as out:
                    seconds, peak = timed(command, args.cpu, out, directory)
                times[name].append(seconds)
                memory[name] = max(memory[name], peak)
        peer = annual_means(peer_csv, 'rol', 'etp_mean')
        ours = annual_means(ours_csv, 'id', 'anual_mm')
    compared = differ = 0
    for key, value in ours.items():
        theirs = peer.get(key, '')
        if value == '' or theirs in ('', 'nan'):
            continue
        compared += 1
        differ += abs(float(value) - float(theirs)) > 0.005 * abs(float(theirs))
    load = os.getloadavg()[0]
    print('%d parcels, %d runs each, load average %.1f%s%s' %
          (args.parcels, args.runs, load, '' if args.cpu is None else ', on processor %d' % args.cpu,
           '' if args.parallel is None else ', exactextract on %d threads' % args.parallel))
    peer_median = statistics.median(times['exactextract (UTM)'])
    for name in runs:
        median = statistics.median(times[name])
        print('%-24s median %.3f s (%.3f to %.3f), peak %.0f MB, %.2f of exactextract' %
              (name, median, min(times[name]), max(times[name]), memory[name], median / peer_median))
    print('annual means compared: %d, differing by more than 0.5 %%: %d' % (compared, differ))


if __name__ == '__main__':
    main()
