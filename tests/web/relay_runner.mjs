#!/usr/bin/env node
// Stands in for the headless runner so that the autoplayer plays the game in a browser: started as
//   relay_runner.mjs --headless ... --script - --trace FILE ...
// it passes each command line of its standard input to the browser test over the Unix socket named by
// MOLAROO_RELAY_SOCKET and prints what comes back (the `state` lines of `dump`). The trace file is
// left empty: the browser test watches the page's console for errors instead.
import { writeFileSync } from "node:fs";
import { connect } from "node:net";
import { createInterface } from "node:readline";

const args = process.argv.slice(2);
const trace = args.indexOf("--trace");
if (trace >= 0 && args[trace + 1]) writeFileSync(args[trace + 1], "");
const path = process.env.MOLAROO_RELAY_SOCKET;
if (!path) {
  console.error("relay_runner: MOLAROO_RELAY_SOCKET is not set");
  process.exit(2);
}
const socket = connect(path);
socket.on("error", (e) => {
  console.error(`relay_runner: ${e.message}`);
  process.exit(1);
});
createInterface({ input: socket }).on("line", (line) => process.stdout.write(line + "\n"));
socket.on("close", () => process.exit(0));
const input = createInterface({ input: process.stdin });
input.on("line", (line) => socket.write(line + "\n"));
input.on("close", () => socket.end());
