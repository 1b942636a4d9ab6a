% plot_reconstruction (X, R, t, file, front)
%
% Draws a two-view reconstruction into the PNG file: the 3-by-N points X in camera 1's
% frame (those of the logical row front in green, the rest in red; default all green)
% and both cameras as small pyramids, camera 1 at the origin looking along +z and camera
% 2, whose frame a point X enters as R * X + t, at its centre -R' * t. The left panel is a
% perspective view, the right one the view from above (x against z), both with camera 1's
% y axis (down in its image) drawn downwards. In Octave it draws headless with the
% gnuplot toolkit.
function plot_reconstruction (X, R, t, file, front)
  if (nargin < 5)
    front = true (1, size (X, 2));
  end
  device = '-dpng';
  if (exist ('OCTAVE_VERSION', 'builtin'))
    warning ('off', 'Octave:gnuplot-graphics');   % the only toolkit that draws headless
    warning ('off', 'print:nogs');                % pngcairo needs no Ghostscript
    graphics_toolkit ('gnuplot');
    device = '-dpngcairo';
  end
  centre = -R' * t;
  depth = median (X(3, front));
  if (isnan (depth))
    depth = 1;
  end
  size_of = max (0.5 * norm (centre), 0.1 * depth);      % the pyramids' depth
  fig = figure ('visible', 'off', 'position', [0 0 1200 520]);
  for panel = 1:2
    subplot (1, 2, panel);
    draw_points (X, front);
    hold on;
    draw_camera (eye (3), zeros (3, 1), size_of, 'b');
    draw_camera (R, t, size_of, 'm');
    hold off;
    xlabel ('x');
    ylabel ('z');
    grid on;
    axis equal;
    if (panel == 1)
      zlabel ('-y');
      view (-35, 25);
      title (sprintf ('%d points in front of both cameras (green), %d others (red)', ...
                      sum (front), sum (~front)));
    else
      view (0, 90);
      title ('from above: camera 1 (blue) at the origin, camera 2 (magenta)');
    end
  end
  print (fig, file, device);
  close (fig);
end

% Points in camera 1's frame, drawn with z as depth and y pointing down. An empty set is
% not drawn: the gnuplot toolkit waits forever on an empty line.
function draw_points (X, front)
  plot3 (NaN, NaN, NaN);
  hold on;
  if (any (front))
    plot3 (X(1, front), X(3, front), -X(2, front), 'g.', 'markersize', 6);
  end
  if (any (~front))
    plot3 (X(1, ~front), X(3, ~front), -X(2, ~front), 'r.', 'markersize', 6);
  end
end

% A camera whose frame a point X of camera 1's frame enters as R * X + t: its centre and
% the four corners of its image plane at depth s, mapped back by X = R' * (Y - t).
function draw_camera (R, t, s, colour)
  corners = s * [-0.4 0.4 0.4 -0.4; -0.3 -0.3 0.3 0.3; 1 1 1 1];
  world = R' * bsxfun (@minus, [zeros(3, 1), corners], t);
  apex = world(:, 1);
  ring = world(:, [2 3 4 5 2]);
  plot3 (ring(1, :), ring(3, :), -ring(2, :), [colour '-'], 'linewidth', 1.5);
  for k = 2:5
    plot3 ([apex(1) world(1, k)], [apex(3) world(3, k)], -[apex(2) world(2, k)], ...
           [colour '-'], 'linewidth', 1.5);
  end
  top = (world(:, 2) + world(:, 3)) / 2;      % a tick out of the image's top edge
  tick = top + (top - mean (world(:, 2:5), 2));
  plot3 ([top(1) tick(1)], [top(3) tick(3)], -[top(2) tick(2)], [colour '-']);
end
