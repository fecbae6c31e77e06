// Shared by the peers: "--name value" options, the port line, and the end of
// the peer after --lifetime seconds or when its standard input closes.
module.exports = function start(defaults) {
  const args = Object.assign({ port: '0', lifetime: '60' }, defaults);
  const argv = process.argv.slice(2);
  for (let i = 0; i + 1 < argv.length; i += 2) args[argv[i].replace(/^--/, '')] = argv[i + 1];
  setTimeout(() => process.exit(0), Number(args.lifetime) * 1000).unref();
  process.stdin.on('end', () => process.exit(0));
  process.stdin.on('error', () => process.exit(0));
  process.stdin.resume();
  args.say = (line) => process.stdout.write(line + '\n');
  args.listening = (server) => args.say('PORT ' + server.address().port);
  return args;
};
