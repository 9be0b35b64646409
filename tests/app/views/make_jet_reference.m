% Writes jet_reference.inc: the 1000-entry jet colour map as octave computes it, for the EEG
% view's wavelet images. Run: octave-cli --no-gui make_jet_reference.m (in this folder).
m = jet(1000);
f = fopen('jet_reference.inc', 'w');
fprintf(f, '// Made by make_jet_reference.m (octave jet(1000)): red, green, blue per entry.\n');
for k = 1:rows(m)
  fprintf(f, '{%.9g, %.9g, %.9g},\n', m(k, 1), m(k, 2), m(k, 3));
end
fclose(f);
