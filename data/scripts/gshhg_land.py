# Land polygons of Chile from a dump of the shoreline database:
#   gmt coast -R-76/-66/-56.5/-17 -Df -M -W -A0/1/1 > coast.txt
#   python3 gshhg_land.py coast.txt land.geojson comunas-bcn.geojson MIN_KM2 TOLERANCE
# The dump comes in pieces cut at the database's bins; the pieces and the
# frame of the region are noded together and polygonised, and each face is
# kept as land when the database puts a point inside it on land (lakes on
# land count as land). Faces below MIN_KM2 are dropped, the rest cut to the
# comunas widened by about 8 km and simplified by TOLERANCE degrees. Written
# sorted by position so that the same input gives the same file.
import sys, subprocess
from osgeo import ogr
from polygon_io import km2, widened_comunas, write_polygons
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
# Land, lakes on land, islands in lakes and ponds all count as land.
res = subprocess.run(['gmt','select','-Df','-Ns/k/k/k/k','-fg'], input='\n'.join(pts)+'\n', capture_output=True, text=True, check=True)
land = set(int(r.split()[2]) for r in res.stdout.split('\n') if r.strip())
print('land faces', len(land), file=sys.stderr)
chile = widened_comunas(sys.argv[3], 0.08)
minkm2 = float(sys.argv[4]); tol = float(sys.argv[5])
kept = []
for i in sorted(land):
    face = faces.GetGeometryRef(i)
    if km2(face) < minkm2: continue
    if not face.Intersects(chile): continue
    g = face.Intersection(chile) if not chile.Contains(face) else face
    g = g.SimplifyPreserveTopology(tol)
    parts = [g] if g.GetGeometryType() == ogr.wkbPolygon else [g.GetGeometryRef(k) for k in range(g.GetGeometryCount())]
    for p in parts:
        if p.GetGeometryType() != ogr.wkbPolygon or p.IsEmpty(): continue
        if km2(p) < minkm2: continue
        kept.append(p.Clone())
nv = write_polygons(out, kept)
print('polygons', len(kept), 'vertices', nv, file=sys.stderr)
