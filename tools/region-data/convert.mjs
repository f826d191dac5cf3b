// Turns the npm package @vant/area-data into the app's division resource:
// [[province, [[city, [district, ...]], ...]], ...] in code order, names only.
// Run once by hand when the data should change (needs npm and the registry):
//   node tools/region-data/convert.mjs
// The build reads only the committed JSON and licence.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const version = '2.1.0';
const outDir = join(dirname(fileURLToPath(import.meta.url)), '../../src/app/assets/regions');

const work = mkdtempSync(join(tmpdir(), 'area-data-'));
try {
    const tarball = execFileSync('npm', ['pack', `@vant/area-data@${version}`, '--silent'], { cwd: work })
        .toString().trim().split('\n').pop();
    execFileSync('tar', ['xzf', tarball], { cwd: work });
    const pkg = join(work, 'package');
    const { areaList } = createRequire(join(pkg, 'package.json'))('./dist/index.cjs');

    const sorted = (list) => Object.keys(list).sort();
    const cities = sorted(areaList.city_list);
    const districts = sorted(areaList.county_list);
    const data = sorted(areaList.province_list).map((p) => [
        areaList.province_list[p],
        cities.filter((c) => c.slice(0, 2) === p.slice(0, 2)).map((c) => [
            areaList.city_list[c],
            districts.filter((d) => d.slice(0, 4) === c.slice(0, 4)).map((d) => areaList.county_list[d]),
        ]),
    ]);
    for (const [province, cs] of data) {
        if (cs.length === 0) throw new Error(`${province} has no city`);
        for (const [city, ds] of cs) {
            if (ds.length === 0) throw new Error(`${province} ${city} has no district`);
        }
    }
    writeFileSync(join(outDir, 'divisions.json'), JSON.stringify(data) + '\n');
    const licence = readFileSync(join(pkg, 'LICENSE'), 'utf8');
    writeFileSync(join(outDir, 'LICENSE-area-data'),
        `The file divisions.json is converted from @vant/area-data ${version} (npm), under this licence:\n\n${licence}`);
    console.log(`${data.length} provinces, ${cities.length} cities, ${districts.length} districts`);
} finally {
    rmSync(work, { recursive: true, force: true });
}
