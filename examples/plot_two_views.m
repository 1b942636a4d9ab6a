% plot_two_views (U, F, inlier, file, bounds)
%
% Draws both views side by side into the PNG file: the inliers in green, the rest in red,
% and the epipolar lines of a few inliers (circled) under F (in view 1 the line F*u2 of each point
% of view 2, in view 2 the line F'*u1). bounds = [xmin xmax ymin ymax] frames each view.
% In Octave it draws headless with the gnuplot toolkit.
function plot_two_views (U, F, inlier, file, bounds)
  device = '-dpng';
  if (exist ('OCTAVE_VERSION', 'builtin'))
    warning ('off', 'Octave:gnuplot-graphics');   % the only toolkit that draws headless
    warning ('off', 'print:nogs');                % pngcairo needs no Ghostscript
    graphics_toolkit ('gnuplot');
    device = '-dpngcairo';
  end
  fig = figure ('visible', 'off', 'position', [0 0 1200 480]);
  found = find (inlier);
  shown = found(round (linspace (1, sum (inlier), min (8, sum (inlier)))));
  for view = 1:2
    subplot (1, 2, view);
    xy = 3 * (view - 1) + (1:2);
    other = 3 * (2 - view) + (1:3);
    plot (U(xy(1), ~inlier), U(xy(2), ~inlier), 'r.', 'markersize', 4);
    hold on;
    plot (U(xy(1), inlier), U(xy(2), inlier), 'g.', 'markersize', 6);
    plot (U(xy(1), shown), U(xy(2), shown), 'bo', 'markersize', 6);
    x = bounds(1:2);
    for i = shown
      if (view == 1)
        l = F * U(other, i);      % u1' * l = 0
      else
        l = F' * U(other, i);     % l' * u2 = 0
      end
      plot (x, -(l(1) * x + l(3)) / l(2), 'b-');
    end
    hold off;
    axis (bounds);
    axis ij;
    title (sprintf ('view %d: %d inliers (green), %d others (red)', view, sum (inlier), ...
                    sum (~inlier)));
  end
  print (fig, file, device);
  close (fig);
end
