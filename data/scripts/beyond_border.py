# The land of Argentina next to Chile, from the Digital Chart of the World
# country polygons in Debian's gmt-dcw:
#   gmt coast -R-76/-66/-56.5/-17 -EAR -M > ar.txt
#   python3 beyond_border.py ar.txt argentina-dcw.geojson comunas-bcn.geojson TOLERANCE
# Every segment of the dump is a closed ring of the country (its mainland
# and islands). The rings are joined, cut to the comunas widened by about
# 10 km (as far as the land extract reaches past the border) and simplified
# by TOLERANCE degrees. Written sorted by position so that the same input
# gives the same file.
import sys
from osgeo import ogr
from polygon_io import widened_comunas, write_polygons
ogr.UseExceptions()
dump, out, comunas, tol = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
rings = []
cur = None
for row in open(dump):
    if row.startswith('>'):
        if cur is not None: rings.append(cur)
        cur = []
        continue
    x, y = map(float, row.split()[:2])
    cur.append((x, y))
if cur: rings.append(cur)
country = ogr.Geometry(ogr.wkbMultiPolygon)
for r in rings:
    if len(r) < 4 or min(x for x, _ in r) > -66: continue
    ring = ogr.Geometry(ogr.wkbLinearRing)
    for x, y in r: ring.AddPoint_2D(x, y)
    ring.CloseRings()
    poly = ogr.Geometry(ogr.wkbPolygon)
    poly.AddGeometry(ring)
    valid = poly if poly.IsValid() else poly.Buffer(0)  # the mainland ring touches itself
    parts = [valid] if valid.GetGeometryType() == ogr.wkbPolygon else [valid.GetGeometryRef(k).Clone() for k in range(valid.GetGeometryCount())]
    for part in parts:
        if part.GetGeometryType() == ogr.wkbPolygon: country.AddGeometry(part)
country = country.UnionCascaded()
reach = widened_comunas(comunas, 0.1)
near = country.Intersection(reach).SimplifyPreserveTopology(tol)
parts = [near] if near.GetGeometryType() == ogr.wkbPolygon else [near.GetGeometryRef(k).Clone() for k in range(near.GetGeometryCount())]
kept = [p.Clone() for p in parts if p.GetGeometryType() == ogr.wkbPolygon and not p.IsEmpty()]
print('polygons', len(kept), 'vertices', write_polygons(out, kept), file=sys.stderr)
