// Writes the seat of every comuna of the division map as a semicolon table on
// standard output: official code; the seat's name where it is not the
// comuna's; longitude; latitude. The
// positions come from the npm package country-state-city (its Chilean
// "cities" are the comunas, placed at their seats), matched to the comunas by
// name without accents. A seat whose town is not called as its comuna is
// named after the town (below). Rows whose position is the middle of the
// comuna rather than its town are written without one: San Fernando (Natural
// Earth places it), Río Hurtado (Samo Alto), Laguna Blanca (Villa
// Tehuelches) and Pudahuel. Sorted by code, so the output is stable.
//   node seats.js DIR_WITH_NODE_MODULES COMUNAS_GEOJSON > seats.csv
'use strict';
const fs = require('fs');
const path = require('path');
const root = process.argv[2];
const {City} = require(path.join(root, 'node_modules', 'country-state-city'));

const fold = (s) => s.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
// Seats whose town has a name of its own.
const seatNames = {
  5502: 'La Calera', 6110: 'San Francisco de Mostazal', 9118: 'Nueva Toltén', 11201: 'Puerto Aysén',
  11202: 'Puerto Cisnes', 11203: 'Melinka', 11302: "Villa O'Higgins", 11402: 'Puerto Ibáñez',
  12201: 'Puerto Williams', 12303: 'Cámeron', 12401: 'Puerto Natales', 12402: 'Cerro Castillo',
  13502: 'Villa Alhué', 14106: 'San José de la Mariquina', 15102: 'Cuya', 15202: 'Visviri',
  16304: 'San Fabián de Alico',
};
// The package spells some comunas as their towns.
const packageNames = {5502: 'La Calera'};
const withoutPosition = new Set([6301, 4305, 12102, 13124]);

const cities = new Map(City.getCitiesOfCountry('CL').map((c) => [fold(c.name), c]));
const comunas = JSON.parse(fs.readFileSync(process.argv[3], 'utf8')).features
  .map((f) => ({code: f.properties.cod_comuna, name: f.properties.Comuna}))
  .filter((c) => c.code > 0)
  .sort((a, b) => a.code - b.code);
const lines = [];
for (const c of comunas) {
  const city = cities.get(fold(packageNames[c.code] || c.name));
  const seat = seatNames[c.code] || '';
  const known = city && !withoutPosition.has(c.code);
  const lon = known ? Number(city.longitude).toFixed(5) : '';
  const lat = known ? Number(city.latitude).toFixed(5) : '';
  lines.push([c.code, seat, lon, lat].join(';'));
}
process.stdout.write('# code;seat (empty: named as its comuna);lon;lat, written by data/scripts/seats.js\n' + lines.join('\n') + '\n');
