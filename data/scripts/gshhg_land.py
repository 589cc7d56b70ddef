import sys, subprocess
from osgeo import ogr
ogr.UseExceptions()
coast, out = sys.argv[1], sys.argv[2]
W,E,S,N = -76.0,-66.0,-56.5,-17.0
lines = ogr.Geometry(ogr.wkbMultiLineString)
cur = None
def flush():
    global cur
    if cur is not None and cur.GetPointCount() >= 2: lines.AddGeometry(cur)
    cur = None
for row in open(coast):
    if row.startswith('>'):
        flush(); cur = ogr.Geometry(ogr.wkbLineString); continue
    x, y = map(float, row.split()[:2])
    cur.AddPoint_2D(x, y)
flush()
frame = ogr.Geometry(ogr.wkbLineString)
for x, y in [(W,S),(E,S),(E,N),(W,N),(W,S)]: frame.AddPoint_2D(x, y)

noded = lines.Union(frame)
faces = noded.Polygonize()
print('faces', faces.GetGeometryCount(), file=sys.stderr)
pts = []
for i in range(faces.GetGeometryCount()):
    p = faces.GetGeometryRef(i).PointOnSurface()
    pts.append('%.9f %.9f %d' % (p.GetX(), p.GetY(), i))
res = subprocess.run(['gmt','select','-Df','-Ns/k','-fg'], input='\n'.join(pts)+'\n', capture_output=True, text=True, check=True)
land = set(int(r.split()[2]) for r in res.stdout.split('\n') if r.strip())
print('land faces', len(land), file=sys.stderr)
import math
bcn = ogr.Open(sys.argv[3]); layer = bcn.GetLayer()
# Each comuna widened on its own, then joined: the simplified division maps
# hold self-crossing rings, and widening repairs them where a union of the
# raw rings would lose whole comunas.
mp = ogr.Geometry(ogr.wkbMultiPolygon)
for f in layer:
    g = f.GetGeometryRef()
    if g is None or g.GetEnvelope()[1] < -76: continue
    parts = [g] if g.GetGeometryType() == ogr.wkbPolygon else [g.GetGeometryRef(k) for k in range(g.GetGeometryCount())]
    for part in parts:
        if part.GetEnvelope()[0] <= -76: continue
        wide = part.Buffer(0.08, 4)
        for k in range(wide.GetGeometryCount()) if wide.GetGeometryType() == ogr.wkbMultiPolygon else [None]:
            mp.AddGeometry(wide if k is None else wide.GetGeometryRef(k))
chile = mp.UnionCascaded()
minkm2 = float(sys.argv[4]); tol = float(sys.argv[5])
drv = ogr.GetDriverByName('GeoJSON')
ds = drv.CreateDataSource(out, options=[]) if False else None
kept = []
for i in sorted(land):
    face = faces.GetGeometryRef(i)
    env = face.GetEnvelope()
    lat = (env[2]+env[3])/2
    km2 = face.GetArea()*111.32*111.32*math.cos(math.radians(lat))
    if km2 < minkm2: continue
    if not face.Intersects(chile): continue
    g = face.Intersection(chile) if not chile.Contains(face) else face
    g = g.SimplifyPreserveTopology(tol)
    parts = [g] if g.GetGeometryType() == ogr.wkbPolygon else [g.GetGeometryRef(k) for k in range(g.GetGeometryCount())]
    for p in parts:
        if p.GetGeometryType() != ogr.wkbPolygon or p.IsEmpty(): continue
        e = p.GetEnvelope(); la=(e[2]+e[3])/2
        if p.GetArea()*111.32*111.32*math.cos(math.radians(la)) < minkm2: continue
        kept.append(p.Clone())
# Sorted by position so the file is stable.
kept.sort(key=lambda p: (round(p.GetEnvelope()[3], 6), round(p.GetEnvelope()[0], 6)))
nv = 0
with open(out, 'w') as f:
    f.write('{"type":"FeatureCollection","features":[\n')
    for n, p in enumerate(kept):
        rings = []
        for r in range(p.GetGeometryCount()):
            ring = p.GetGeometryRef(r)
            pts = ['[%.5f,%.5f]' % (ring.GetX(j), ring.GetY(j)) for j in range(ring.GetPointCount())]
            nv += len(pts)
            rings.append('[' + ','.join(pts) + ']')
        f.write(('' if n == 0 else ',\n') + '{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[' + ','.join(rings) + ']}}')
    f.write('\n]}\n')
print('polygons', len(kept), 'vertices', nv, file=sys.stderr)
